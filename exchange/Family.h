#pragma once
// The public headers of the exchange family.
#include "exchange/CmdExportMolecule.h"
#include "exchange/CmdImport.h"
