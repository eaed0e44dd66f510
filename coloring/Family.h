#pragma once
// The public headers of the coloring family.
#include "coloring/ColorByIndex.h"
#include "coloring/ColorSchemeLists.h"
#include "coloring/ColorSchemeNames.h"
