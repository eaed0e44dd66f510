#pragma once
// The public headers of the properties family.
#include "properties/CmdProperty.h"
#include "properties/CmdTypedProperty.h"
