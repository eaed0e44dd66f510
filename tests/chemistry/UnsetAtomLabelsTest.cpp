// Unique atom names: parents with colliding atom labels lose all of them.
#include <gtest/gtest.h>

#include <vector>

#include "chemistry/CmdUnsetAtomLabels.h"
#include "fixtures/Fixtures.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/molecules/Molecule.h"

using namespace Veltrane;
using namespace Veltrane_Commands;

namespace {

// Checks that atom names are cleared for a parent in which two of them collide, and left alone
// elsewhere. AddLabelled builds a molecule of carbons with given names, the command runs on the
// document, and LabelsOf reads the names back in tree order for comparison.
Molecule* AddLabelled(ChemDoc& doc, const std::vector<const char*>& labels)
{
    auto* m = new Molecule(doc.GetTreeRoot());
    for (const char* label : labels) (new Atom3d(m, 6))->SetLabel(label);
    return m;
}

// Returns copies, so a list taken before the command still holds the old names afterwards.
std::vector<CString> LabelsOf(const Object* parent)
{
    std::vector<CString> out;
    for (Atom* a : Fixtures::AtomsOf(parent)) out.push_back(a->GetLabel());
    return out;
}

} // namespace

TEST(CmdUnsetAtomLabels, ClearsEveryNameOfAParentWithACollision)
{
    // Case is ignored: "C1" and "c1" collide, and the innocent "C2" beside them is cleared too.
    struct Case {
        std::vector<const char*> labels;
        bool cleared;
    } cases[] = {
        {{"C1", "C2", "c1"}, true},
        {{"C1", "C2", "C3"}, false},
        {{"", "C1", "", "C2"}, false},   // unnamed atoms collide with nothing
        {{"N", "", "n"}, true},
    };
    for (const Case& c : cases) {
        ChemDoc doc;
        Molecule* m = AddLabelled(doc, c.labels);
        const std::vector<CString> before = LabelsOf(m);
        CmdUnsetAtomLabels cmd;
        ASSERT_TRUE(cmd.IsSuitable(&doc));
        // Without a collision the command is still suitable, but applying it returns false.
        EXPECT_EQ(doc.ApplyCommand(cmd), c.cleared);
        EXPECT_EQ(cmd.GetUpdateHint(), Command::HintContent);
        if (c.cleared)
            EXPECT_EQ(LabelsOf(m), std::vector<CString>(c.labels.size()));
        else
            EXPECT_EQ(LabelsOf(m), before);
    }
}

TEST(CmdUnsetAtomLabels, NamesAreComparedWithinEachParent)
{
    ChemDoc doc;
    Molecule* peptide = Fixtures::AddTripeptide(doc);   // every residue has an N, a CA, a C and an O
    // Gives the command one real collision, so it succeeds while the peptide's repeated names,
    // each in its own residue, survive.
    Molecule* clash = AddLabelled(doc, {"X", "x"});
    CmdUnsetAtomLabels cmd;
    ASSERT_TRUE(doc.ApplyCommand(cmd));
    EXPECT_EQ(Fixtures::FindAtom(peptide, "CA")->GetLabel(), "CA");
    EXPECT_EQ(LabelsOf(clash), std::vector<CString>(2));
    ChemDoc empty;
    EXPECT_FALSE(CmdUnsetAtomLabels().IsSuitable(&empty));
    EXPECT_FALSE(CmdUnsetAtomLabels().Do(nullptr));
}
