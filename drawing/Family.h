#pragma once
// The public headers of the drawing family.
#include "drawing/CmdPageLayout.h"
#include "drawing/CmdSproutEllipse.h"
#include "drawing/CmdSproutText.h"
