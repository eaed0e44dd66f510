/*
 * These tests run tree-editing commands against small fixture molecules and check the document
 * afterwards, both after a command is done and, for expand and collapse, after it is reverted or
 * merged. Commands run either through the document's ApplyCommand or by a direct call to Do, and a
 * false result is the expected answer when there is nothing to act on. Each test builds its own
 * documents, but the steps inside a test share them, so later checks depend on the state left by
 * earlier ones.
 */
#include <gtest/gtest.h>

#include "document/CmdExpandNode.h"
#include "document/CmdMakeNewMolecule.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/molecules/Molecule.h"
#include "fixtures/Fixtures.h"

using namespace Veltrane;
using namespace Veltrane_Commands;

TEST(ExpandNode, UndoCollapsesTheSameNodesAndStepsMerge)
{
    ChemDoc doc;
    Molecule* water = Fixtures::AddWater(doc);
    Molecule* ethanol = Fixtures::AddEthanol(doc);
    CmdExpandNode expand{OIV(water)};
    ASSERT_TRUE(doc.ApplyCommand(expand));
    EXPECT_TRUE(water->IsExpanded());
    EXPECT_FALSE(Fixtures::AtomsOf(water)[0]->IsExpanded());  // the default flag: the node alone
    // With the flag set to true the expansion reaches below the node as well, so ethanol's first
    // atom opens, while water's stayed closed.
    CmdExpandNode second(OIV(ethanol), true);
    ASSERT_TRUE(expand.CanMerge(&second));
    ASSERT_TRUE(expand.Merge(&second));
    ASSERT_TRUE(doc.ApplyCommand(second));
    // One Revert has to close both molecules: expand took over ethanol's step in Merge, although
    // second was applied separately.
    ASSERT_TRUE(expand.Revert(&doc));
    EXPECT_FALSE(water->IsExpanded());
    EXPECT_FALSE(ethanol->IsExpanded());
    EXPECT_TRUE(Fixtures::AtomsOf(ethanol)[0]->IsExpanded());  // the merged step keeps its own flag
    ASSERT_TRUE(doc.ApplyCommand(expand));  // redo
    EXPECT_TRUE(water->IsExpanded());

    expand.SetCanMerge(false);
    EXPECT_FALSE(expand.CanMerge(&second));
    CmdCollapseNode collapse{OIV(water)};
    EXPECT_FALSE(collapse.CanMerge(&second));
    // Merging was never switched off on second, so this refusal comes from pairing an expand with
    // a collapse.
    EXPECT_FALSE(second.CanMerge(&collapse));
    ASSERT_TRUE(doc.ApplyCommand(collapse));
    EXPECT_FALSE(water->IsExpanded());
    ASSERT_TRUE(collapse.Revert(&doc));
    EXPECT_TRUE(water->IsExpanded());
    CmdCollapseNode nothing;
    EXPECT_FALSE(nothing.Do(&doc));  // no nodes: the walk visits none
}

TEST(MakeNewMolecule, CopiesObjectsIntoOneNewMolecule)
{
    ChemDoc doc;
    Molecule* peptide = Fixtures::AddTripeptide(doc);
    Object* residue = Fixtures::FindAtom(peptide, "CA")->GetParent();
    Atom* oxygen = Fixtures::AtomsOf(doc.GetTreeRoot()).back();
    OrdCollection objects;
    objects.Add(residue);
    objects.Add(oxygen);
    // Taken while both objects are alive. After the peptide is deleted, the raw pointers in
    // objects must not be used again, but these references can be.
    const OIV::Array references(objects);
    const size_t before = Fixtures::AtomsOf(doc.GetTreeRoot()).size();
    CmdMakeNewMolecule make(objects);
    ASSERT_TRUE(make.Do(&doc));
    Molecule* made = make.GetMolecule();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetLabel(), "Extracted Molecule 1\n");
    EXPECT_EQ(made->GetParent(), doc.GetTreeRoot());
    const auto copied = Fixtures::AtomsOf(made);
    EXPECT_EQ(copied.size(), Fixtures::AtomsOf(residue).size() + 1);
    EXPECT_EQ(Fixtures::AtomsOf(doc.GetTreeRoot()).size(), before + copied.size());  // originals stay
    EXPECT_EQ(copied[0]->GetXYZ(), Fixtures::AtomsOf(residue)[0]->GetXYZ());
    EXPECT_NE(copied[0]->GetOID(), Fixtures::AtomsOf(residue)[0]->GetOID());
    // Contents count the objects handed in, not their atoms: one residue and one oxygen make 2.
    EXPECT_EQ(make.GetContents().GetSize(), 2);
    // References to deleted objects are skipped; the molecule is still made.
    delete peptide;
    CmdMakeNewMolecule stale(references);
    ASSERT_TRUE(stale.Do(&doc));
    EXPECT_EQ(stale.GetMolecule()->GetNumChildren(), 0);
    CmdMakeNewMolecule empty{OIV::Array()};
    EXPECT_FALSE(empty.Do(&doc));
}

TEST(ReplaceMolecule, ReplacesAtTheSamePlaceByLabelOrProperty)
{
    ChemDoc source;
    Molecule* replacement = Fixtures::AddEthanol(source);
    replacement->SetLabel("Ligand");
    replacement->SetProperty("code", CString("LIG"));
    ChemDoc target;
    Fixtures::AddWater(target)->SetLabel("first");
    Molecule* old = Fixtures::AddWater(target);
    old->SetLabel("LIGAND");
    Fixtures::AddWater(target)->SetLabel("last");

    // The match ignores case: "ligand" finds "Ligand" in source and "LIGAND" in target, which sits
    // at index 1 between the two other waters.
    CmdReplaceMolecule byName(source, "Name", "ligand");
    ASSERT_TRUE(byName.Do(&target));
    Molecule* now = static_cast<Molecule*>(target.GetTreeRoot()->GetChild(1));
    EXPECT_EQ(now->GetLabel(), "Ligand");
    // Ethanol has 9 atoms and water 3, so the count shows that the structure was exchanged and not
    // just the label.
    EXPECT_EQ(Fixtures::AtomsOf(now).size(), 9u);
    EXPECT_EQ(target.GetTreeRoot()->GetChild(2)->GetLabel(), "last");
    EXPECT_EQ(Fixtures::BondsOf(now).size(), Fixtures::BondsOf(replacement).size());

    // Relies on the replacement above: this test sets "code" only on the source ethanol, so the
    // target gets it through the copy now at index 1.
    CmdReplaceMolecule byProperty(source, "code", "lig");
    CmdReplaceMolecule* copy = static_cast<CmdReplaceMolecule*>(byProperty.Copy());
    ASSERT_TRUE(copy->Do(&target));
    ASSERT_TRUE(copy->Do(&target));  // a fresh copy each run
    EXPECT_EQ(target.GetTreeRoot()->GetNumChildren(), 3);
    delete copy;
    CmdReplaceMolecule missing(source, "label", "nothing");
    EXPECT_FALSE(missing.Do(&target));
}

TEST(SetLabel, LabelsTheSelection)
{
    ChemDoc doc;
    Molecule* water = Fixtures::AddWater(doc);
    CmdSetLabel* label = CmdSetLabel::Create("");
    EXPECT_FALSE(label->IsSuitable(&doc));
    EXPECT_FALSE(label->Do(&doc));
    // The argument does not mean deselect: after this call the molecule counts as selected and the
    // command becomes suitable.
    water->Select(false);
    ASSERT_TRUE(label->IsSuitable(&doc));
    ASSERT_TRUE(label->Do(&doc));
    EXPECT_TRUE(water->GetLabel().IsEmpty());
    delete label;
}
