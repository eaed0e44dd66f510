#pragma once
// The atom display styles, one row each: the style's word in command texts and its twins that
// show and hide bond orders. The model, the styling rules and the atom style's factory all read
// this one table.
#include <span>

#include "platform/mfc/CString.h"

namespace Veltrane {

struct AtomStyleEntry {
    const char* word;   // "BallandStick"; matched without regard to case
    int style;          // an Atom::DisplayStyle
    int showBondOrder;  // the twin that shows bond orders (the style itself when it has no twin)
    int hideBondOrder;  // the twin that hides them
};

namespace AtomStyles {

// Every style, in the order of Atom::DisplayStyle.
std::span<const AtomStyleEntry> All();
// The row of a style, or null for a number that is no style.
const AtomStyleEntry* Find(int style);
// The row whose word matches, or null.
const AtomStyleEntry* FindWord(const CString& word);
// The twin that shows (hides) bond orders; a style without twin, or no style, is unchanged.
int ShowBondOrder(int style);
int HideBondOrder(int style);
// False only for the styles that hide bond orders.
bool ShowsBondOrder(int style);
// Whether the style has a twin, so that it says whether bond orders are shown.
bool HasBondOrderTwin(int style);

} // namespace AtomStyles
} // namespace Veltrane
