#pragma once
// The public headers of the surfaces family.
#include "surfaces/CmdSurface.h"
#include "surfaces/CmdSolventSurfaceArea.h"
#include "surfaces/CmdIsosurfaceAddContour.h"
