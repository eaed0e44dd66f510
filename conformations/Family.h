#pragma once
// The public headers of the conformations family.
#include "conformations/CmdCreateDCDConformations.h"
#include "conformations/CmdAnimateConformations.h"
#include "conformations/CmdCreateNewConformer.h"
