#pragma once
// The public headers of the crystal family.
#include "crystal/CmdCellBase.h"
#include "crystal/CmdCellBuild.h"
#include "crystal/CmdCellBuildParameters.h"
#include "crystal/CmdCellBuildZoneDisplay.h"
#include "crystal/CmdCellMakeP1.h"
#include "crystal/CmdCellParameters.h"
#include "crystal/CmdCellSortObjects.h"
#include "crystal/CmdSelectBySymmetry.h"
