#pragma once
// The public headers of the drawing family.
#include "drawing/CmdSproutEllipse.h"
