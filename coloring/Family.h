#pragma once
// The public headers of the coloring family.
#include "coloring/ColorByIndex.h"
#include "coloring/ColorSchemeLists.h"
#include "coloring/ColorSchemeNames.h"
#include "coloring/ColoringState.h"
#include "coloring/ColorAgreement.h"
#include "coloring/CmdColorBase.h"
#include "coloring/CmdColorAtom.h"
#include "coloring/CmdSetColor.h"
#include "coloring/CmdColorAminoAcidChain.h"
#include "coloring/CmdColorBindingSite.h"
#include "coloring/CmdColorIsosurface.h"
#include "coloring/CmdColorSurface.h"
