#pragma once
// The public headers of the styles family.
#include "styles/CmdDisplayStyle.h"
#include "styles/CmdDisplayStyleAtom.h"
#include "styles/Styling.h"
#include "styles/CmdImportApplyStyle.h"
#include "styles/CmdDisplayStyleIsosurface.h"
#include "styles/CmdDisplayStyleSurface.h"
#include "styles/VolumeHistogram.h"
#include "styles/CmdDisplayStyleAminoAcidChain.h"
#include "styles/CmdDisplayStyleNucleicAcidChain.h"
#include "styles/CmdDisplayStyleBindingSite.h"
#include "styles/CmdDisplayStyleLabel.h"
#include "styles/CmdDisplayStyleCell.h"
