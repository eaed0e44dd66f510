/*
 * Answers questions about atom display styles from one constant table. The two finders scan its
 * rows by style number or by word, and the bond-order functions call Find and then compare or
 * return the row's twins. A number without a row counts as a style that shows bond orders and has
 * no twin, so it passes through unchanged.
 */
#include "platform/model/molecules/AtomStyles.h"

#include "platform/model/molecules/Molecule.h"

namespace Veltrane {

namespace {

// Where the last two entries of a row are equal, as for CPK, the style has no twin. The finders
// compare fields and never index by style, so they don't depend on the row order.
const AtomStyleEntry kAtomStyles[] = {
    {"Off", Atom::StyleNone, Atom::StyleNone, Atom::StyleNone},
    {"Line", Atom::StyleLine, Atom::StyleLine, Atom::StyleLineSingle},
    {"Stick", Atom::StyleStick, Atom::StyleStick, Atom::StyleStickSingle},
    {"BallandStick", Atom::StyleBallAndStick, Atom::StyleBallAndStick, Atom::StyleBallAndStickSingle},
    {"CPK", Atom::StyleCPK, Atom::StyleCPK, Atom::StyleCPK},
    {"Polyhedron", Atom::StylePolyhedron, Atom::StylePolyhedron, Atom::StylePolyhedron},
    {"LineSingle", Atom::StyleLineSingle, Atom::StyleLine, Atom::StyleLineSingle},
    {"StickSingle", Atom::StyleStickSingle, Atom::StyleStick, Atom::StyleStickSingle},
    {"BallandStickSingle", Atom::StyleBallAndStickSingle, Atom::StyleBallAndStick, Atom::StyleBallAndStickSingle},
    {"ScaledBallAndStick", Atom::StyleScaledBallAndStick, Atom::StyleScaledBallAndStick,
     Atom::StyleScaledBallAndStickSingle},
    {"ScaledBallAndStickSingle", Atom::StyleScaledBallAndStickSingle, Atom::StyleScaledBallAndStick,
     Atom::StyleScaledBallAndStickSingle},
};

} // namespace

namespace AtomStyles {

std::span<const AtomStyleEntry> All() { return kAtomStyles; }

const AtomStyleEntry* Find(int style)
{
    for (const AtomStyleEntry& entry : kAtomStyles)
        if (entry.style == style) return &entry;
    return nullptr;
}

const AtomStyleEntry* FindWord(const CString& word)
{
    for (const AtomStyleEntry& entry : kAtomStyles)
        if (word.CompareNoCase(entry.word) == 0) return &entry;
    return nullptr;
}

int ShowBondOrder(int style)
{
    const AtomStyleEntry* entry = Find(style);
    return entry ? entry->showBondOrder : style;
}

int HideBondOrder(int style)
{
    const AtomStyleEntry* entry = Find(style);
    return entry ? entry->hideBondOrder : style;
}

bool ShowsBondOrder(int style)
{
    const AtomStyleEntry* entry = Find(style);
    // StyleStickSingle names StyleStick as its showing twin, so the two differ and the answer is
    // false; StyleCPK names itself and gives true.
    return !entry || entry->style == entry->showBondOrder;
}

bool HasBondOrderTwin(int style)
{
    const AtomStyleEntry* entry = Find(style);
    return entry && entry->showBondOrder != entry->hideBondOrder;
}

} // namespace AtomStyles
} // namespace Veltrane
