#pragma once
// The public headers of the document family.
#include "document/CmdFitView.h"
#include "document/CmdIsosurfaceCenter.h"
#include "document/CmdExpandNode.h"
#include "document/CmdMakeNewMolecule.h"
#include "document/CmdDelete.h"
#include "document/CmdGroup.h"
#include "document/CmdOffline.h"
#include "document/CmdSetParent.h"
#include "document/CmdInsert.h"
#include "document/CmdTableLayout.h"
#include "document/Merging.h"
#include "document/CmdClipboard.h"
