/*
 * Keeps a fixed table of display-style recipes and one process-wide style number for sketched
 * atoms, both reached through static functions.
 */
#include "platform/model/presentation/DisplayStyleOptions.h"

#include <iterator>

namespace Veltrane {

namespace {

// Values follow the field order of DisplayStyleRecipe, so "Lines" gives ligand atoms 2 and the
// rest 1.
const DisplayStyleRecipe kRecipes[] = {
    {"Ribbons", 3, 0, 3, 0, 5},
    {"Lines", 2, 1, 1, 1, 1},
    {"Space Filling", 4, 4, 0, 4, 0},
    {"Tubes", 3, 2, 5, 2, 6},
};

int g_sketchAtomDisplayStyle = 1;

} // namespace

const DisplayStyleRecipe* DisplayStyleOptions::GetGlobalRecipe(int index)
{
    return index >= 0 && index < GetNumGlobalRecipes() ? &kRecipes[index] : nullptr;
}

int DisplayStyleOptions::GetNumGlobalRecipes() { return int(std::size(kRecipes)); }

void DisplayStyleOptions::SetGlobalSketchAtomDisplayStyle(int style) { g_sketchAtomDisplayStyle = style; }

int DisplayStyleOptions::GetGlobalSketchAtomDisplayStyle() { return g_sketchAtomDisplayStyle; }

} // namespace Veltrane
