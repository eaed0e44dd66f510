#pragma once
// The public headers of the queries family.
#include "queries/CmdCreateFeature.h"
#include "queries/CmdCreateLigandGroups.h"
#include "queries/CmdMergeQueries.h"
