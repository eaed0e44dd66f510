#pragma once
// The public headers of the monitors family.
#include "monitors/CmdDistanceMonitor.h"
#include "monitors/CmdMonitor.h"
#include "monitors/CmdReceptorDisplays.h"
#include "monitors/ReceptorUtils.h"
