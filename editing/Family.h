#pragma once
// The public headers of the editing family.
#include "editing/CmdSketch.h"
#include "editing/CmdSketchAtom.h"
#include "editing/CmdAlign.h"
#include "editing/CmdChangeBondType.h"
#include "editing/CmdChangeElement.h"
#include "editing/CmdSprout.h"
#include "editing/CmdRotateSelection.h"
#include "editing/CmdTorsion.h"
#include "editing/CmdAddMarker.h"
#include "editing/CmdCreateMetalTemplate.h"
#include "editing/CmdFuse.h"
#include "editing/CmdCreatePiBond.h"
