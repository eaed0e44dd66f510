#include <gtest/gtest.h>

#include "document/CmdInsert.h"
#include "fixtures/Fixtures.h"
#include "platform/model/annotation/Labels.h"
#include "platform/model/annotation/Monitors.h"

#include <memory>
#include <string>

using namespace Veltrane;
using namespace Veltrane_Commands;

namespace {

TEST(CmdInsertObject, InsertsTheNodeThenItsSpareCopy)
{
    ChemDoc doc;
    ChemDoc scratch;
    Molecule* built = Fixtures::AddEthanol(scratch);
    built->SetParent(nullptr);   // detached: the caller owns it
    doc.SetViewSize(99.0);
    CmdInsertMolecule cmd(OIV(doc.GetTreeRoot()), built);
    EXPECT_EQ(cmd.GetName(), "Insert Molecule");
    ASSERT_TRUE(doc.ApplyCommand(cmd));
    EXPECT_EQ(built->GetParent(), doc.GetTreeRoot());
    EXPECT_NE(doc.GetViewSize(), 99.0);   // into the empty root: the view was fitted
    // Again: the spare copy goes in as a second instance, without fitting.
    doc.SetViewSize(99.0);
    ASSERT_TRUE(cmd.Do(&doc));
    EXPECT_EQ(doc.GetTreeRoot()->GetObjectCount(ClassTypes::Molecule), 2);
    EXPECT_EQ(doc.GetTreeRoot()->GetObjectCount(ClassTypes::Atom), 18);
    EXPECT_EQ(doc.GetViewSize(), 99.0);
    // A node already under its parent, and a vanished parent, are refused.
    auto* atom = new Atom3d(built, 6);
    CmdInsertObject placed(OIV(built), atom);
    EXPECT_FALSE(placed.Do(&doc));
    CmdInsertObject none(OIV(), nullptr);
    EXPECT_FALSE(none.Do(&doc));
    EXPECT_EQ(none.GetName(), "Insert Object");
}

TEST(CmdInsertMoleculeData, EmptyDocumentTakesOverTheViewAndCursorsAreNotDoubled)
{
    auto* source = new ChemDoc;
    Fixtures::AddWater(*source);
    Geometry::Matrix4x4 m;
    m.SetTranslation(Geometry::Point3d(1, 2, 3));
    source->SetMatrix(m);
    source->SetViewSize(42.0);
    auto* pointer = new PointCursor();
    pointer->SetPointer3dRole();
    pointer->SetParent(source->GetTreeRoot());

    ChemDoc doc;
    auto* own = new PointCursor();
    own->SetPointer3dRole();
    own->SetParent(doc.GetTreeRoot());
    // The document holds only its cursor: not empty, so the view stays unless adopted.
    CmdInsertMoleculeData keep(*source, false, false, false);
    ASSERT_TRUE(doc.ApplyCommand(keep));
    EXPECT_EQ(keep.GetUpdateHint(), 0x1u);
    EXPECT_NE(doc.GetViewSize(), 42.0);
    EXPECT_EQ(doc.GetTreeRoot()->GetObjectCount(ClassTypes::PointCursor), 1);
    EXPECT_EQ(doc.GetTreeRoot()->GetChild(0), own);

    ChemDoc empty;
    CmdInsertMoleculeData take(source, false, false, false);
    ASSERT_TRUE(empty.ApplyCommand(take));
    EXPECT_EQ(take.GetUpdateHint(), 0x7u);
    EXPECT_EQ(empty.GetViewSize(), 42.0);
    EXPECT_EQ(empty.GetTreeRoot()->GetObjectCount(ClassTypes::Atom), 3);
    EXPECT_FALSE(take.Do(&empty));   // the document was taken by the first run
    EXPECT_FALSE(CmdInsertMoleculeData().Do(&empty));
}

} // namespace

namespace {

using namespace Veltrane;
using namespace Veltrane_Commands;

// The source of an insert: water with its own table and options, and a monitor under the root
// between two of its atoms.
std::unique_ptr<ChemDoc> InsertSource()
{
    auto source = std::make_unique<ChemDoc>();
    Molecule* water = Fixtures::AddWater(*source);
    OrdCollection ends;
    ends.Add(Fixtures::AtomsOf(water)[0]);
    ends.Add(Fixtures::AtomsOf(water)[1]);
    new DistanceMonitor(source->GetTreeRoot(), ends);
    source->GetPageLayout("Source Page", true)->AddColumn("label");
    source->GetPageLayout("Atoms", false)->HideColumn(0);
    DataModelOptions options = source->GetOptions();
    options.showHydrogens = false;
    options.backgroundColor = Common::Color::Red();
    source->SetOptions(options);
    return source;
}

TEST(CmdInsertMoleculeData, ImportIntoMergesOptionsAndTableIntoANonEmptyDocument)
{
    for (bool importInto : {false, true}) {
        SCOPED_TRACE(importInto);
        ChemDoc doc;
        Fixtures::AddEthanol(doc);
        doc.SetDynamicProperty("ImportInto", importInto);
        std::unique_ptr<ChemDoc> source = InsertSource();
        CmdInsertMoleculeData insert(*source, false, false, true);
        ASSERT_TRUE(doc.ApplyCommand(insert));
        ASSERT_EQ(doc.GetTreeRoot()->GetNumChildren(), 3);
        // The monitor measures the inserted atoms (one copy of the whole forest).
        auto* monitor = ModelCast<DistanceMonitor>(doc.GetTreeRoot()->GetChild(2));
        ASSERT_NE(monitor, nullptr);
        EXPECT_NEAR(monitor->GetValue(), static_cast<DistanceMonitor*>(source->GetTreeRoot()->GetChild(1))->GetValue(),
                    1e-12);
        EXPECT_TRUE(doc.GetPageLayout("Source Page", false) != nullptr);
        // Merged: the document's own pages and colours stay, the hydrogen switch follows.
        EXPECT_EQ(doc.GetPageLayout("Atoms", false)->GetColumn(0)->hidden, !importInto);
        EXPECT_EQ(doc.GetOptions().backgroundColor == Common::Color::Red(), !importInto);
        EXPECT_FALSE(doc.GetOptions().showHydrogens);
        // Only objects imported into a document that already held some stay marked new.
        TreeNode* water = doc.GetTreeRoot()->GetChild(1);
        EXPECT_EQ(water->CheckHint(0x20), importInto);
        EXPECT_EQ(water->GetChild(0)->CheckHint(0x20), importInto);
        EXPECT_EQ(monitor->CheckHint(0x20), importInto);
    }
    // A value that is not a boolean counts as false.
    ChemDoc doc;
    Fixtures::AddEthanol(doc);
    doc.SetDynamicProperty("ImportInto", std::string("yes"));
    std::unique_ptr<ChemDoc> source = InsertSource();
    CmdInsertMoleculeData insert(*source, false, false, true);
    ASSERT_TRUE(doc.ApplyCommand(insert));
    EXPECT_TRUE(doc.GetOptions().backgroundColor == Common::Color::Red());
}

} // namespace
