#pragma once
// The public headers of the exchange family.
#include "exchange/CmdImport.h"
