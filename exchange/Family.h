#pragma once
// The public headers of the exchange family.
#include "exchange/CmdEditSmiles.h"
#include "exchange/CmdExportMolecule.h"
#include "exchange/CmdImport.h"
#include "exchange/CmdImportOptions.h"
