// Conformer commands and animations on small documents; positions checked against the
// coordinates the fixtures were built with.
#include <gtest/gtest.h>

#include "conformations/CmdAnimateConformations.h"
#include "conformations/CmdCreateNewConformer.h"
#include "fixtures/Fixtures.h"
#include "platform/common/Switches.h"
#include "platform/database/ObjectDatabase.h"
#include "platform/model/annotation/Animations.h"
#include "platform/model/conformations/Conformer.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/model/molecules/Molecule.h"
#include "platform/model/queries/Queries.h"

using namespace Veltrane;
using namespace Veltrane_Commands;

namespace {

// Runs the commands that create, copy, swap, convert and update conformers, and those that build
// animations, then reads atom coordinates back to see which conformer or frame the molecule shows.
// Some commands get their objects through the constructor; those made by Create from a text have
// none and depend on the selection or on what the document holds. Several tests call Do directly,
// even where IsSuitable is false, to show that Do does its own checks. Objects are counted by
// walking the document tree.
template <class T>
int CountOf(const ChemDoc& doc)
{
    int n = 0;
    for (T* each : Descendants<T>(doc.GetTreeRoot())) n += each != nullptr;
    return n;
}

// A conformer model over every atom and bond of the molecule, with one conformer.
Conformer* ModelWithConformer(Molecule* m)
{
    OrdCollection atoms, bonds;
    for (Atom* a : Fixtures::AtomsOf(m)) atoms.Add(a);
    for (Bond* b : Fixtures::BondsOf(m)) bonds.Add(b);
    // Only the conformer is returned. The model is created under the molecule and can be reached
    // again through GetConformerModel.
    return (new ConformerModel(m, atoms, bonds))->CreateNewConformer();
}

} // namespace

TEST(ConformerCommands, NewConformerNeedsAtomsAndBonds)
{
    {
        ChemDoc doc;
        Molecule* m = Fixtures::AddEthanol(doc);
        // Passing false keeps what is already selected, so several calls build up one selection.
        Fixtures::AtomsOf(m)[0]->Select(false);
        Fixtures::BondsOf(m)[0]->Select(false);
        CmdCreateNewConformer command;
        ASSERT_TRUE(command.IsSuitable(&doc));
        ASSERT_TRUE(doc.ApplyCommand(command));
        ASSERT_EQ(CountOf<ConformerModel>(doc), 1);
        ConformerModel* model = nullptr;
        // Keeps the last model found, which is the only one because the count was checked first.
        for (ConformerModel* each : Descendants<ConformerModel>(doc.GetTreeRoot())) model = each;
        EXPECT_EQ(model->GetParent(), m);
        // The model covers just the selected atom, not the whole ethanol, and its position 0 is
        // that atom's.
        EXPECT_EQ(model->GetNumAtoms(), 1);
        ASSERT_EQ(model->GetNumConformers(), 1);
        EXPECT_EQ(model->GetConformer(0)->GetPosition(0), Fixtures::AtomsOf(m)[0]->GetXYZ());
    }
    {
        ChemDoc doc;
        Molecule* m = Fixtures::AddEthanol(doc);
        Fixtures::AtomsOf(m)[0]->Select(false);
        // Two atoms but no bond: the selection needs both kinds. Do is called anyway and must
        // refuse without leaving a model behind.
        Fixtures::AtomsOf(m)[1]->Select(false);
        CmdCreateNewConformer command;
        EXPECT_FALSE(command.IsSuitable(&doc));
        EXPECT_FALSE(command.Do(&doc));
        EXPECT_EQ(CountOf<ConformerModel>(doc), 0);
    }
    // This command can't be made from a text, unlike the swap and conversion commands below.
    EXPECT_EQ(CmdCreateNewConformer::Create("anything"), nullptr);
}

TEST(ConformerCommands, CopySwapAndTargets)
{
    ChemDoc doc;
    Molecule* m = Fixtures::AddWater(doc);
    Conformer* first = ModelWithConformer(m);
    Atom* oxygen = Fixtures::AtomsOf(m)[0];
    // A copy by value, taken before the swaps move the atom.
    const Geometry::Point3d original = oxygen->GetXYZ();

    // The copy lies beside its original; moved, it is swapped in.
    CmdCreateConformerCopy copy{OIV(first)};
    ASSERT_TRUE(copy.Do(&doc));
    ConformerModel* model = first->GetConformerModel();
    ASSERT_EQ(model->GetNumConformers(), 2);
    Conformer* second = model->GetConformer(1);
    EXPECT_EQ(second->GetParent(), first->GetParent());
    // Moves only the oxygen's position in the copy, so the swap can be seen from that one atom.
    second->SetPosition(0, {5, 6, 7});
    CmdSwapConformer swap{OIV(second)};
    ASSERT_TRUE(swap.Do(&doc));
    EXPECT_EQ(oxygen->GetXYZ(), Geometry::Point3d(5, 6, 7));
    EXPECT_TRUE(second->IsActive());

    // Without a stored conformer: the only applicable one; with two applicable, none.
    first->Select(false);
    std::unique_ptr<Command> byText(CmdSwapConformer::Create("ignored"));
    ASSERT_TRUE(byText->IsSuitable(&doc));
    ASSERT_TRUE(byText->Do(&doc));
    // The first conformer still holds the starting coordinates; changing the copy didn't affect
    // it.
    EXPECT_EQ(oxygen->GetXYZ(), original);
    // The first conformer is still selected, so now two apply and the command can't choose.
    second->Select(false);
    EXPECT_FALSE(byText->IsSuitable(&doc));
    // A marker position that neither conformer holds. If the refused Do swapped anything in, the
    // atom would leave it.
    oxygen->SetXYZ({1, 1, 1});
    EXPECT_FALSE(byText->Do(&doc));
    EXPECT_EQ(oxygen->GetXYZ(), Geometry::Point3d(1, 1, 1));
    EXPECT_FALSE(CmdCreateConformerCopy().Do(&doc));
}

TEST(ConformerCommands, ConversionMakesConformersOfConformations)
{
    ChemDoc doc;
    Molecule* m = Fixtures::AddWater(doc);
    auto* conformation = new Conformation(m, true);
    // Index 1 is the molecule's second atom, whose coordinates are checked after the conversion.
    conformation->SetPosition(1, {2, 3, 4});

    // A collection that lists the conformation twice converts it once.
    OrdCollection twice;
    twice.Add(conformation);
    twice.Add(conformation);
    // The result counts the conformers made, so 1 for two equal entries shows that the duplicate
    // was skipped.
    EXPECT_EQ(CmdConvertConformationModel::ConvertConformations(twice), 1);
    ASSERT_EQ(CountOf<Conformer>(doc), 1);
    // Converting also moves the atoms: the molecule now shows the converted coordinates.
    EXPECT_EQ(Fixtures::AtomsOf(m)[1]->GetXYZ(), Geometry::Point3d(2, 3, 4));
    // A later run converts it again, into the same model.
    CmdConvertConformationModel stored(*conformation);
    // The hint can be read before Do has run.
    EXPECT_EQ(stored.GetUpdateHint(), 0x21u);
    ASSERT_TRUE(stored.Do(&doc));
    EXPECT_EQ(CountOf<Conformer>(doc), 2);
    // Two conformers but one model: the second run reuses the model made by the first.
    EXPECT_EQ(CountOf<ConformerModel>(doc), 1);
    // Without a stored one: the selected conformations, else nothing.
    std::unique_ptr<Command> byText(CmdConvertConformationModel::Create(""));
    // The conformation exists but isn't selected, and that alone doesn't make it a target.
    EXPECT_FALSE(byText->IsSuitable(&doc));
    EXPECT_FALSE(byText->Do(&doc));
    conformation->Select(false);
    ASSERT_TRUE(byText->Do(&doc));
    EXPECT_EQ(CountOf<Conformer>(doc), 3);
}

TEST(ConformerCommands, ChemistryUpdateTakesNewAtomsAndDropsConformerAtoms)
{
    ChemDoc doc;
    Molecule* m = Fixtures::AddWater(doc);
    OrdCollection atoms, bonds;
    // The model starts with two of water's three atoms and the bond between them, which leaves one
    // atom for the update to bring in.
    atoms.Add(Fixtures::AtomsOf(m)[0]);
    atoms.Add(Fixtures::AtomsOf(m)[1]);
    bonds.Add(Fixtures::BondsOf(m)[0]);
    Conformer* conformer = (new ConformerModel(m, atoms, bonds))->CreateNewConformer();
    auto* extra = new ConformerAtom(conformer);

    OrdCollection all, none, conformerAtoms;
    // The update gets bonds only; the third atom is found through the bond that ends at it.
    for (Bond* b : Fixtures::BondsOf(m)) all.Add(b);
    conformerAtoms.Add(extra);
    CmdUpdateConformerChemistry update(all, conformerAtoms);
    // IsSuitable is false although Do succeeds: the work comes from the collections handed to the
    // constructor, not from the document.
    EXPECT_FALSE(update.IsSuitable(&doc));
    ASSERT_TRUE(update.Do(&doc));
    EXPECT_EQ(conformer->GetConformerModel()->GetNumAtoms(), 3);
    EXPECT_EQ(conformer->GetNumPositions(), 3);
    // The added atom goes to the end, and its conformer position is its current place in the
    // molecule.
    EXPECT_EQ(conformer->GetPosition(2), Fixtures::AtomsOf(m)[2]->GetXYZ());
    EXPECT_EQ(CountOf<ConformerAtom>(doc), 0);

    // No bonds but conformer atoms: they go and the result is true.
    auto* another = new ConformerAtom(conformer);
    OrdCollection only;
    only.Add(another);
    EXPECT_TRUE(CmdUpdateConformerChemistry(none, only).Do(&doc));
    // With both collections empty there is nothing to do, and the result is false.
    EXPECT_FALSE(CmdUpdateConformerChemistry(none, none).Do(&doc));
}

// ---------------------------------------------------------------- animations

TEST(Animations, ConformationsPlayAsFrames)
{
    ChemDoc doc;
    Molecule* m = Fixtures::AddWater(doc);
    CmdAnimateConformations animate;
    EXPECT_FALSE(animate.IsSuitable(&doc));
    auto* first = new Conformation(m, true);
    auto* second = new Conformation(m, true);
    first->SetPosition(0, {1, 2, 3});
    second->SetPosition(0, {4, 5, 6});
    // Puts the atom where neither frame has it, so the (1, 2, 3) read later can only come from the
    // first frame.
    Fixtures::AtomsOf(m)[0]->SetXYZ({9, 9, 9});
    ASSERT_TRUE(animate.IsSuitable(&doc));
    EXPECT_FALSE(animate.IsUndoable());
    // Applying the command already shows the first frame, without a call to NextFrame.
    ASSERT_TRUE(doc.ApplyCommand(animate));
    ConformationAnimation* animation = nullptr;
    for (ConformationAnimation* a : Descendants<ConformationAnimation>(doc.GetTreeRoot())) animation = a;
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->GetParent(), m);
    EXPECT_EQ(animation->GetNumFrames(), 2);
    EXPECT_EQ(Fixtures::AtomsOf(m)[0]->GetXYZ(), Geometry::Point3d(1, 2, 3));
    ASSERT_TRUE(animation->NextFrame());
    EXPECT_EQ(Fixtures::AtomsOf(m)[0]->GetXYZ(), Geometry::Point3d(4, 5, 6));
    // Moving to a frame also makes its conformation the active one.
    EXPECT_TRUE(second->IsActive());
    // Copy returns a raw pointer that the caller owns.
    std::unique_ptr<Command> copy(animate.Copy());
    EXPECT_EQ(copy->GetName(), CString("Animate Conformations"));
}

TEST(Animations, ConformationsOfAnotherReferenceOrOfflineOnlyDoNot)
{
    ChemDoc doc;
    Molecule* water = Fixtures::AddWater(doc);
    Molecule* ethanol = Fixtures::AddEthanol(doc);
    new Conformation(ethanol, true);
    // A conformation under the water that refers to the ethanol.
    auto* stray = new Conformation(ethanol, true);
    // Only the parent changes; the conformation still refers to the ethanol.
    stray->SetParent(water);
    water->Select();
    CmdAnimateConformations animate;
    EXPECT_TRUE(animate.IsSuitable(&doc));
    // The selected water holds a conformation, but not one of its own atoms, so there are no
    // frames. IsSuitable is the looser check and still says true.
    EXPECT_FALSE(animate.Do(&doc));

    // With offline conformations switched on and none offline: false, though online ones exist.
    water->UnSelect();
    ethanol->Select();
    // A global switch, not a setting of the command or document. It is turned off again below so
    // that later tests run without it.
    Common::SetUseOfflineConformation(true);
    EXPECT_FALSE(animate.Do(&doc));
    OstrelDatabase::ObjectDatabase* db = OstrelDatabase::ObjectDatabase::GetInstance(doc.GetModelId());
    ASSERT_NE(db, nullptr);
    // The entry is filed under the ethanol's object id, which ties the offline frame to that
    // molecule.
    db->AddOfflineObject(ClassTypes::Conformation, ethanol->GetObjectId(), "offline frame");
    EXPECT_TRUE(animate.Do(&doc));
    Common::SetUseOfflineConformation(false);
    ConformationAnimation* animation = nullptr;
    for (ConformationAnimation* a : Descendants<ConformationAnimation>(doc.GetTreeRoot())) animation = a;
    ASSERT_NE(animation, nullptr);
    // One entry was added to the database, and it is the one listed; the online conformation isn't
    // counted here.
    EXPECT_EQ(animation->GetOfflineFrames().size(), 1u);
}

TEST(Animations, MoleculesOutsideQueriesBecomeFrames)
{
    ChemDoc doc;
    Molecule* water = Fixtures::AddWater(doc);
    auto* query = new Query(doc.GetTreeRoot());
    // Ethanol and benzene are placed under this query operation, which keeps them from becoming
    // frames.
    auto* op = new QueryOp(query);
    Fixtures::AddEthanol(doc, {}, op);
    Fixtures::AddBenzene(doc, {}, op);
    std::unique_ptr<Command> create(CmdCreateAnimation::Create("ignored"));
    ASSERT_TRUE(create->IsSuitable(&doc));
    EXPECT_FALSE(create->Do(&doc));   // only the water lies outside the query
    EXPECT_EQ(CountOf<Animation>(doc), 0);

    Molecule* ethane = Fixtures::AddEthane(doc);
    // The same command object runs again after its failure; the second free molecule is what makes
    // it succeed.
    ASSERT_TRUE(create->Do(&doc));
    Animation* animation = nullptr;
    for (Animation* a : Descendants<Animation>(doc.GetTreeRoot())) animation = a;
    ASSERT_NE(animation, nullptr);
    // The frames are whole molecules, so the animation hangs under the root, whereas a
    // conformation animation lies under its molecule.
    EXPECT_EQ(animation->GetParent(), doc.GetTreeRoot());
    OrdCollection frames;
    animation->GetFrames(frames);
    ASSERT_EQ(frames.GetSize(), 2);
    // The frames follow the order in which the molecules were added: water first, then ethane.
    EXPECT_EQ(frames.GetAt(0), water);
    EXPECT_EQ(frames.GetAt(1), ethane);
}
