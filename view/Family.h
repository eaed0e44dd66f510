#pragma once
// The public headers of the view family.
#include "view/CmdCamera.h"
#include "view/CmdClippingPlanes.h"
#include "view/CmdRLXFitViewToInterest.h"
#include "view/CmdTileMolecules.h"
#include "view/CmdViewState.h"
