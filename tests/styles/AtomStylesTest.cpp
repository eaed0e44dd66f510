/*
 * Walks a table of style words through the atom-style lookup and checks that the free-standing
 * style functions and an Atom holding the same style give the same answers. Each row names a word,
 * the style it must find, and that style's twins with bond orders shown and hidden. A style with
 * no such twin, like Off or CPK, maps to itself both ways.
 */
#include <gtest/gtest.h>

#include "platform/model/molecules/AtomStyles.h"
#include "platform/model/molecules/Molecule.h"

using Veltrane::Atom;

TEST(AtomStyles, TableGivesWordsAndBondOrderTwins)
{
    struct Case {
        const char* word;
        int style, shown, hidden;
        bool showsBondOrder;
    };
    const Case cases[] = {
        {"Off", Atom::StyleNone, Atom::StyleNone, Atom::StyleNone, true},
        {"line", Atom::StyleLine, Atom::StyleLine, Atom::StyleLineSingle, true},
        {"BALLANDSTICK", Atom::StyleBallAndStick, Atom::StyleBallAndStick, Atom::StyleBallAndStickSingle, true},
        {"CPK", Atom::StyleCPK, Atom::StyleCPK, Atom::StyleCPK, true},
        {"StickSingle", Atom::StyleStickSingle, Atom::StyleStick, Atom::StyleStickSingle, false},
        {"ScaledBallAndStickSingle", Atom::StyleScaledBallAndStickSingle, Atom::StyleScaledBallAndStick,
         Atom::StyleScaledBallAndStickSingle, false},
    };
    for (const Case& c : cases) {
        const Veltrane::AtomStyleEntry* entry = Veltrane::AtomStyles::FindWord(c.word);
        // Fatal, because the next line reads through the pointer.
        ASSERT_NE(entry, nullptr) << c.word;
        EXPECT_EQ(entry->style, c.style) << c.word;
        EXPECT_EQ(Veltrane::AtomStyles::ShowBondOrder(c.style), c.shown) << c.word;
        EXPECT_EQ(Veltrane::AtomStyles::HideBondOrder(c.style), c.hidden) << c.word;
        EXPECT_EQ(Veltrane::AtomStyles::ShowsBondOrder(c.style), c.showsBondOrder) << c.word;
        Atom atom;
        atom.SetDisplayStyle(c.style);
        EXPECT_EQ(atom.GetShowBondOrder(), c.showsBondOrder) << c.word;
    }
    EXPECT_EQ(Veltrane::AtomStyles::FindWord("Ribbon"), nullptr);
    EXPECT_EQ(Veltrane::AtomStyles::ShowBondOrder(42), 42);  // no style: unchanged
    // A number outside the table counts as showing bond orders, just as Off and CPK do.
    EXPECT_TRUE(Veltrane::AtomStyles::ShowsBondOrder(42));
    EXPECT_EQ(Veltrane::AtomStyles::All().size(), 11u);
}
