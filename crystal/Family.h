#pragma once
// The public headers of the crystal family.
#include "crystal/CmdCellBase.h"
#include "crystal/CmdCellBuild.h"
#include "crystal/CmdCellBuildParameters.h"
#include "crystal/CmdCellBuildZoneDisplay.h"
