#pragma once
// The public headers of the monitors family.
#include "monitors/CmdAddRotatableBondMonitors.h"
#include "monitors/CmdContactMonitors.h"
#include "monitors/CmdDistanceMonitor.h"
#include "monitors/CmdMonitor.h"
#include "monitors/CmdReceptorDisplays.h"
#include "monitors/ReceptorUtils.h"
#include "monitors/CmdMonitorToggles.h"
#include "monitors/CmdPropertyMonitors.h"
#include "monitors/CmdTetherMonitors.h"
