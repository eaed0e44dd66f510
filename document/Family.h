#pragma once
// The public headers of the document family.
#include "document/CmdFitView.h"
#include "document/CmdIsosurfaceCenter.h"
