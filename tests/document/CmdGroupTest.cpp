/*
 * Runs two commands that turn objects into named groups and checks the resulting tree, the members
 * and the update hints. The first takes its members from the selection, creates or deletes a group
 * by name, and can place it under a molecule that the selected objects share. The second fills a
 * group from a given list or, failing that, from the selection, and reports it through an
 * invariant that is resolved against the tree root. Both find existing groups by name, so leftover
 * groups and leftover selection from an earlier run affect the next one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "document/CmdGroup.h"
#include "platform/model/core/NamedCollection.h"
#include "platform/model/core/Iterators.h"
#include "fixtures/Fixtures.h"

using namespace Veltrane;
using namespace Veltrane_Commands;

namespace {

// The search goes through all descendants, so a group placed under a molecule is counted as well
// as one directly under the root.
std::vector<NamedCollection*> Groups(const TreeRoot* root)
{
    std::vector<NamedCollection*> out;
    for (NamedCollection* g : Descendants<NamedCollection>(root)) out.push_back(g);
    return out;
}

TEST(CmdGroup, CreateReadsANameAndAnOptionalDelete)
{
    // These strings sit on either side of the length limit: 255 characters pass and 256 are
    // refused, even when the overlong word comes second, after a valid name.
    const std::string longest(255, 'g'), tooLong(256, 'g');
    struct Case {
        std::string text;
        bool created;
        const char* name;
        bool createMode;
    } cases[] = {
        {"Site", true, "Site", true},
        {"Site delete", true, "Site", false},
        {"  Site   DeLeTe  ", true, "Site", false},
        {"Site keep", true, "Site", true},
        {"", false, "", true},
        {"   ", false, "", true},
        {longest, true, nullptr, true},
        {tooLong, false, "", true},
        {"Site " + tooLong, false, "", true},
    };
    // The second word matters only if it reads delete, in upper or lower case; another word such
    // as keep still gives a creating command. Extra blanks around the words are skipped.
    for (const Case& c : cases) {
        std::unique_ptr<CmdGroup> cmd(CmdGroup::Create(c.text.c_str()));
        ASSERT_EQ(cmd != nullptr, c.created) << c.text;
        if (!cmd) continue;
        ChemDoc doc;
        Molecule* m = Fixtures::AddWater(doc);
        m->Select(true);
        // A deleting command fails when no group has its name, so one is put in place first; the
        // run must then bring the count down to 0.
        if (!c.createMode) new NamedCollection(doc.GetTreeRoot(), c.name);
        ASSERT_TRUE(cmd->Do(&doc)) << c.text;
        const std::vector<NamedCollection*> groups = Groups(doc.GetTreeRoot());
        EXPECT_EQ(groups.size(), c.createMode ? 1u : 0u) << c.text;
        if (c.createMode) {
            // A null name in the table stands for the 255-character string, which must arrive in
            // the label uncut.
            EXPECT_EQ(groups[0]->GetLabel(), CString(c.name ? c.name : longest.c_str()));
        }
    }
    EXPECT_EQ(CmdGroup::Create(nullptr), nullptr);
}

TEST(CmdGroup, RecreatingReplacesTheGroupAndTheHintKeepsItsBits)
{
    ChemDoc doc;
    Molecule* water = Fixtures::AddWater(doc);
    Molecule* ethanol = Fixtures::AddEthanol(doc, {5, 0, 0});
    water->Select(true);
    CmdGroup fresh("G", true);
    ASSERT_TRUE(fresh.IsSuitable(&doc));
    ASSERT_TRUE(doc.ApplyCommand(fresh));
    EXPECT_EQ(fresh.GetUpdateHint(), 0x1u);
    NamedCollection* first = doc.GetTreeRoot()->FindNamedCollection("G");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetNumMembers(), 3 + 2 + 1);   // molecule, atoms, bonds

    // Without this, water would still be selected and would join the new group beside ethanol.
    doc.GetTreeRoot()->UnSelect(true);
    ethanol->Select(true);
    CmdGroup again("G", true);
    ASSERT_TRUE(doc.ApplyCommand(again));
    // Bit 0x1 is set for a plain creation, and 0x20 is added when a group of that name was already
    // there: 0x1 + 0x20 = 0x21. The second run of the same command replaces its own group and must
    // give the same value, not a growing one.
    EXPECT_EQ(again.GetUpdateHint(), 0x21u);
    ASSERT_EQ(Groups(doc.GetTreeRoot()).size(), 1u);
    EXPECT_EQ(doc.GetTreeRoot()->FindNamedCollection("G")->GetFirstItem(), ethanol);
    ASSERT_TRUE(again.Do(&doc));
    EXPECT_EQ(again.GetUpdateHint(), 0x21u);

    // A named group among the selection: not suitable.
    doc.GetTreeRoot()->FindNamedCollection("G")->Select(false);
    EXPECT_FALSE(again.IsSuitable(&doc));

    CmdGroup remove("G", false);
    // The selected group that bars the creating command does not bar the deleting one. That one
    // needs a group of its name to exist, so after the run both IsSuitable and Do return false.
    ASSERT_TRUE(remove.IsSuitable(&doc));
    ASSERT_TRUE(doc.ApplyCommand(remove));
    EXPECT_EQ(remove.GetUpdateHint(), 0x21u);
    EXPECT_FALSE(remove.IsSuitable(&doc));
    EXPECT_FALSE(remove.Do(&doc));
    EXPECT_FALSE(CmdGroup("G", true).Do(nullptr));
}

TEST(CmdGroup, AttachedGroupsGoUnderTheSharedMolecule)
{
    ChemDoc doc;
    Molecule* water = Fixtures::AddWater(doc);
    Molecule* ethanol = Fixtures::AddEthanol(doc, {5, 0, 0});
    struct Case {
        std::vector<Object*> selected;
        Object* parent;
    } cases[] = {
        {{Fixtures::FindAtom(ethanol, "C1"), Fixtures::FindAtom(ethanol, "O")}, ethanol},
        {{Fixtures::FindAtom(ethanol, "C1"), Fixtures::FindAtom(water, "O")}, doc.GetTreeRoot()},
        {{ethanol, Fixtures::FindAtom(ethanol, "C1")}, doc.GetTreeRoot()},
    };
    // The document is shared by the rounds. Two atoms of ethanol put the group under ethanol;
    // atoms of two molecules, or a molecule together with its own atom, put it under the root.
    for (const Case& c : cases) {
        doc.GetTreeRoot()->UnSelect(true);
        for (Object* o : c.selected) static_cast<TreeNode*>(o)->Select(false);
        CmdGroup cmd("Attached", true);
        cmd.SetAttachCreatedGroupToMoleculeIfPossible(true);
        ASSERT_TRUE(cmd.Do(&doc));
        NamedCollection* group = doc.GetTreeRoot()->FindNamedCollection("Attached");
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->GetParent(), c.parent);
        EXPECT_EQ(group->GetNumMembers(), int(c.selected.size()));
        // The group of the previous round may sit under a different parent, so this shows that the
        // old one is found and removed wherever it hangs.
        EXPECT_EQ(Groups(doc.GetTreeRoot()).size(), 1u);
    }
}

TEST(CmdGroup, AttachedRunThatCannotPlaceTheGroupKeepsTheOldOne)
{
    ChemDoc doc;
    Molecule* water = Fixtures::AddWater(doc);
    auto* old = new NamedCollection(doc.GetTreeRoot(), "G");
    old->Add(water);
    auto* other = new NamedCollection(doc.GetTreeRoot(), "Other");
    other->Select(false);   // only a named group is selected: no objects to place
    CmdGroup cmd("G", true);
    cmd.SetAttachCreatedGroupToMoleculeIfPossible(true);
    EXPECT_FALSE(cmd.Do(&doc));
    // The same pointer must come back: the old group may be dropped only once the new one is known
    // to have a place, or a failed run would lose the user's group. The hint accordingly lacks the
    // 0x20 bit.
    EXPECT_EQ(doc.GetTreeRoot()->FindNamedCollection("G"), old);
    EXPECT_EQ(old->GetFirstItem(), water);
    EXPECT_EQ(cmd.GetUpdateHint(), 0x1u);
}

TEST(CmdReplaceGroup, CreateReadsANameAndAReplaceFlag)
{
    struct Case {
        const char* text;
        bool created;
        bool replace;
        const char* name;
    } cases[] = {
        {"RLX_Receptor", true, true, "RLX_Receptor"},
        {"R false", true, false, "R"},
        {"R FALSE", true, false, "R"},
        {"R true", true, true, "R"},
        {"R maybe", true, true, "R"},
        {"\"my group\" false", true, false, "my group"},
        {"", false, false, ""},
        {"\"unterminated", false, false, ""},
    };
    // Replacing is the default, and only the word false, in upper or lower case, turns it off.
    // Quotes allow a name with blanks, and a missing closing quote makes Create return null.
    for (const Case& c : cases) {
        std::unique_ptr<CmdReplaceGroup> cmd(CmdReplaceGroup::Create(c.text));
        ASSERT_EQ(cmd != nullptr, c.created) << c.text;
        if (!cmd) continue;
        ChemDoc doc;
        Molecule* water = Fixtures::AddWater(doc);
        // The group exists before the run, so a command that may not replace has to fail, leave
        // the group empty and give a null invariant. Otherwise it receives the 6 selected objects
        // of water: the molecule, 3 atoms and 2 bonds.
        auto* existing = new NamedCollection(doc.GetTreeRoot(), c.name);
        water->Select(true);
        EXPECT_EQ(cmd->Do(&doc), c.replace) << c.text;
        EXPECT_EQ(cmd->GetGroupInvariant().IsNull(), !c.replace) << c.text;
        EXPECT_EQ(existing->GetNumMembers(), c.replace ? 6 : 0) << c.text;
    }
}

TEST(CmdReplaceGroup, FillsOrCreatesTheGroupUnderItsParent)
{
    ChemDoc doc;
    Molecule* water = Fixtures::AddWater(doc);
    Molecule* ethanol = Fixtures::AddEthanol(doc, {5, 0, 0});
    OrdCollection receptor;
    receptor.Add(water);
    // A null parent means the tree root. The members come from the list, so nothing needs to be
    // selected, and water goes in as one member without its atoms and bonds.
    CmdReplaceGroup cmd("RLX_Receptor", receptor, true, nullptr);
    ASSERT_TRUE(doc.ApplyCommand(cmd));
    auto* group = static_cast<NamedCollection*>(cmd.GetGroupInvariant().GetObjectA(doc.GetTreeRoot()));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetParent(), doc.GetTreeRoot());
    EXPECT_EQ(group->GetNumMembers(), 1);
    EXPECT_EQ(group->GetFirstItem(), water);
    // Refilling keeps the group and replaces its members.
    OIV::Array ligand;
    ligand.Add(ethanol);
    CmdReplaceGroup refill("RLX_Receptor", ligand, true, OIV());
    ASSERT_TRUE(refill.Do(&doc));
    // An equal invariant shows that the group object survived the refill, so references to it held
    // elsewhere still resolve.
    EXPECT_EQ(refill.GetGroupInvariant(), cmd.GetGroupInvariant());
    EXPECT_EQ(group->GetFirstItem(), ethanol);
    // Under a molecule; with no objects and nothing selected it fails.
    CmdReplaceGroup local("Local", true);
    EXPECT_FALSE(local.Do(&doc));
    EXPECT_TRUE(local.GetGroupInvariant().IsNull());
    Fixtures::FindAtom(ethanol, "O")->Select(false);
    // An empty list falls back to the selection, here the oxygen atom. The same fallback found
    // nothing selected in the command above, which therefore failed with a null invariant.
    CmdReplaceGroup underMolecule("Local", OIV::Array(), true, OIV(ethanol));
    ASSERT_TRUE(underMolecule.Do(&doc));
    EXPECT_EQ(underMolecule.GetGroupInvariant().GetObjectA(doc.GetTreeRoot())->GetParent(), ethanol);
    EXPECT_EQ(underMolecule.GetName(), "Replace Group");
}

} // namespace
