#pragma once
// The public headers of the chemistry family.
#include "chemistry/CmdCalcGasteiger.h"
#include "chemistry/CmdChemistry.h"
#include "chemistry/CmdClean.h"
#include "chemistry/CmdHydrogens.h"
#include "chemistry/CmdInvert.h"
#include "chemistry/CmdUnsetAtomLabels.h"
