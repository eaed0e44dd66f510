#pragma once
// The public headers of the selection family.
#include "selection/CmdSelect.h"
