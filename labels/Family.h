#pragma once
// The public headers of the labels family.
#include "labels/Cmd3dPointer.h"
#include "labels/CmdAnnotation3d.h"
#include "labels/CmdCreateShapes.h"
#include "labels/CmdGoto3dPointer.h"
#include "labels/Pointer3dState.h"
#include "labels/Pointer3dUtils.h"
#include "labels/CmdLabel.h"
