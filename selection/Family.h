#pragma once
// The public headers of the selection family.
#include "selection/CmdFiltered.h"
#include "selection/CmdLockDisplay.h"
#include "selection/CmdSelect.h"
#include "selection/CmdSelectByRadius.h"
#include "selection/CmdSelectParentConformer.h"
#include "selection/CmdVisible.h"
#include "selection/CmdShowOffline.h"
