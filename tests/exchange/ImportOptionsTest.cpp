// The import preferences command, SMILES text and dropped fragments.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "exchange/CmdEditSmiles.h"
#include "exchange/CmdImportOptions.h"
#include "fixtures/Fixtures.h"
#include "fixtures/ImportFixtures.h"
#include "platform/import_export/Importer.h"
#include "platform/import_export/MoleculeIO.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/model/molecules/Molecule.h"

using namespace Veltrane;
using Geometry::Matrix4x4;
using Geometry::Point3d;
using Veltrane_Commands::CmdDropFragment;
using Veltrane_Commands::CmdEditSmiles;
using Veltrane_Commands::CmdImportOptions;

namespace {

ImportOptions WithAtomStyle(int style)
{
    // SetupOptions fills the options first and the style is set afterwards, so the setup cannot
    // overwrite the one value the test is about.
    ImportOptions options;
    options.SetupOptions();
    options.atomDisplayStyle = style;
    return options;
}

int Molecules(const ChemDoc& doc) { return doc.GetTreeRoot()->GetObjectCount(Molecule::classType, 1); }

// Writes a block in the order the command reads it: drop point, offset point, sixteen matrix
// values, text length, then a bracket with the text right behind it. The length is a parameter of
// its own, so a test can state one that does not fit the text.
std::string Block(const Point3d& drop, const Point3d& offset, const Matrix4x4& orientation, long long length,
                  const std::string& file)
{
    std::ostringstream out;
    out << drop << ' ' << offset << ' ' << orientation << ' ' << length << " [" << file;
    return out.str();
}

const std::string& WaterMol()
{
    static const std::string text = Fixtures::ReadFileText(Fixtures::DataPath("water.mol"));
    return text;
}

std::vector<Point3d> Positions(const Object* under)
{
    std::vector<Point3d> out;
    for (Atom* atom : Fixtures::AtomsOf(under)) out.push_back(atom->GetXYZ());
    return out;
}

// A plain average in which each atom counts alike, whatever its mass. The list must not be empty,
// since the sum is divided by its size.
Point3d Mean(const std::vector<Point3d>& points)
{
    Point3d sum;
    for (const Point3d& p : points) sum = sum + p;
    return sum * (1.0 / double(points.size()));
}

} // namespace

TEST(CmdImportOptions, MergedRunsRevertToWhatWasInForceBeforeTheFirst)
{
    Fixtures::ImporterPreferencesGuard guard;
    ChemDoc doc;
    // The expectations after the revert are written as 3, so the test stops here if it starts from
    // another style.
    ASSERT_EQ(Importer::GetAtomDisplayStyle(), 3);
    CmdImportOptions first(WithAtomStyle(5)), second(WithAtomStyle(7));
    ASSERT_TRUE(doc.ApplyCommand(first));
    EXPECT_EQ(Importer::GetAtomDisplayStyle(), 5);
    ASSERT_TRUE(doc.ApplyCommand(second));
    EXPECT_EQ(Importer::GetAtomDisplayStyle(), 7);
    ASSERT_TRUE(first.CanMerge(&second));
    // Merging takes over the new options of the second command, 7, but keeps what the first one
    // saved, 3. Reverting the merged command therefore goes back to 3 and not to the 5 in between.
    ASSERT_TRUE(first.Merge(&second));
    EXPECT_EQ(first.GetNewOptions().atomDisplayStyle, 7);

    EXPECT_TRUE(first.IsReversible());
    ASSERT_TRUE(first.Revert(&doc));
    EXPECT_EQ(Importer::GetAtomDisplayStyle(), 3);
    // A later forward run captures again and puts the merged options in force.
    ASSERT_TRUE(doc.ApplyCommand(first));
    EXPECT_EQ(Importer::GetAtomDisplayStyle(), 7);
    // The forward run saved the options again, and after the revert these were the ones with style
    // 3.
    EXPECT_EQ(first.GetSavedOptions().atomDisplayStyle, 3);
    EXPECT_EQ(first.GetName(), "Set Import Options");
    EXPECT_EQ(first.GetUpdateHint(), 0u);
    EXPECT_FALSE(first.Merge(nullptr));
}

TEST(CmdEditSmiles, ReadsTheTextIntoTheDocumentOrFailsCleanly)
{
    ChemDoc doc;
    std::unique_ptr<CmdEditSmiles> ethanol(CmdEditSmiles::Create("CCO"));
    ASSERT_TRUE(doc.ApplyCommand(*ethanol));
    EXPECT_EQ(Molecules(doc), 1);
    // The text names three heavy atoms; the other six are the hydrogens of ethanol, which the
    // reader adds.
    EXPECT_EQ(doc.GetTreeRoot()->GetObjectCount(Atom::classType, 1), 9);
    EXPECT_EQ(ethanol->GetName(), "Insert String");

    const std::string before = Fixtures::DescribeDocument(doc);
    // Null text still gives a command, unlike CmdImport::Create. It counts as suitable and fails
    // without a message when applied, while text that cannot be parsed fails with one.
    std::unique_ptr<CmdEditSmiles> empty(CmdEditSmiles::Create(nullptr));
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->IsSuitable(&doc));
    EXPECT_FALSE(doc.ApplyCommand(*empty));
    EXPECT_EQ(empty->GetErrorMessage(), "");
    std::unique_ptr<CmdEditSmiles> broken(CmdEditSmiles::Create("C1CC(("));
    EXPECT_FALSE(doc.ApplyCommand(*broken));
    EXPECT_NE(broken->GetErrorMessage(), "");
    EXPECT_EQ(Fixtures::DescribeDocument(doc), before);
}

TEST(CmdDropFragment, PlacesTheFragmentCentreOnTheDropPointAsTheViewSeesIt)
{
    // The same text read without the drop gives the positions to compare with. They are returned
    // by value, so they outlast the reference document.
    const std::vector<Point3d> source = [] {
        ChemDoc reference;
        MoleculeIO().ImportText(reference.GetTreeRoot(), WaterMol(), "mol", "water", nullptr);
        return Positions(reference.GetTreeRoot());
    }();
    ASSERT_EQ(source.size(), 3u);
    const Point3d centre = Mean(source), drop(4.0, -2.0, 7.0);

    // Identity orientation and view: the shape is unchanged, its centre on P.
    for (bool viewTranslated : {false, true}) {
        ChemDoc doc;
        Matrix4x4 view;
        // A view that is merely shifted must give the same result as no view at all, so both
        // rounds share one expected position.
        if (viewTranslated) view.SetTranslation(10.0, 20.0, 30.0);
        doc.SetMatrix(view);
        CmdDropFragment command(Block(drop, {}, Matrix4x4(), (long long)WaterMol().size(), WaterMol()).c_str());
        ASSERT_TRUE(doc.ApplyCommand(command)) << command.GetErrorMessage().GetString();
        const std::vector<Point3d> placed = Positions(doc.GetTreeRoot());
        for (size_t i = 0; i < placed.size(); ++i) {
            const Point3d expected = source[i] - centre + drop;
            EXPECT_NEAR(placed[i].x, expected.x, 1e-9);
            EXPECT_NEAR(placed[i].y, expected.y, 1e-9);
            EXPECT_NEAR(placed[i].z, expected.z, 1e-9);
        }
        for (Atom* atom : Fixtures::AtomsOf(doc.GetTreeRoot())) EXPECT_EQ(atom->GetDisplayStyle(), 1);
        EXPECT_EQ(command.GetUpdateHint(), 0x1u);
        EXPECT_EQ(Molecules(doc), 1);
    }

    // A turned view and an orientation: the offset point lands on P and the fragment turns by
    // M V^-1.
    ChemDoc doc;
    Matrix4x4 view, orientation;
    view.SetRotation(1, 90.0);
    orientation.SetRotation(2, 30.0);
    orientation.SetTranslation(5.0, 5.0, 5.0);   // plays no part
    doc.SetMatrix(view);
    const Point3d offset(0.5, 0.0, -0.25);
    // A plain int in second place is the display style, checked at the end; a FragmentFormat in
    // the same place, as in the next test, chooses the text format instead.
    CmdDropFragment command(Block(drop, offset, orientation, (long long)WaterMol().size(), WaterMol()).c_str(), 2);
    ASSERT_TRUE(doc.ApplyCommand(command));
    Matrix4x4 turn = orientation;
    // The translation sits in row 3. Clearing it leaves the pure rotation, which is then combined
    // with the inverse of the view.
    turn(3, 0) = turn(3, 1) = turn(3, 2) = 0.0;
    turn = turn * view.Inverse();
    const std::vector<Point3d> placed = Positions(doc.GetTreeRoot());
    for (size_t i = 0; i < placed.size(); ++i) {
        // An atom lying exactly at the offset from the centre would land on the drop point,
        // because its turned offset cancels out. With no turn and no offset this becomes the
        // formula of the first part, source minus centre plus drop.
        const Point3d expected = turn.Transform(source[i] - centre) + drop - turn.Transform(offset);
        EXPECT_NEAR((placed[i] - expected).Length(), 0.0, 1e-9);
    }
    for (Atom* atom : Fixtures::AtomsOf(doc.GetTreeRoot())) EXPECT_EQ(atom->GetDisplayStyle(), 2);
}

TEST(CmdDropFragment, BadBlocksChangeNothing)
{
    const std::string sdf = Fixtures::ReadFileText(Fixtures::DataPath("two_records.sdf"));
    const std::string mol2 = Fixtures::ReadFileText(Fixtures::DataPath("benzene.mol2"));
    const long long n = (long long)WaterMol().size();
    // The flag message says whether an error text is expected. Damaged blocks fail silently; the
    // row with "hello" has a valid block of length 5, so it reaches the MOL reader and gets that
    // reader's message.
    const struct {
        const char* what;
        std::string block;
        int format;
        bool message;
    } cases[] = {
        {"length past the text", Block({}, {}, Matrix4x4(), n + 1, WaterMol()), 0, false},
        {"negative length", Block({}, {}, Matrix4x4(), -5, WaterMol()), 0, false},
        {"huge length", Block({}, {}, Matrix4x4(), 1LL << 62, WaterMol()), 0, false},
        {"no bracket", "0 0 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1 3 abc", 0, false},
        {"no matrix", "1 2 3 4 5 6 7 [", 0, false},
        {"two molecules", Block({}, {}, Matrix4x4(), (long long)sdf.size(), sdf), 0, false},
        {"unknown format", Block({}, {}, Matrix4x4(), n, WaterMol()), 2, false},
        {"not a MOL text", Block({}, {}, Matrix4x4(), 5, "hello"), 0, true},
        {"empty", "", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ChemDoc doc;
        Fixtures::AddEthanol(doc);
        const std::string before = Fixtures::DescribeDocument(doc);
        // The cast is needed to choose the format; without it the number would be taken as a
        // display style.
        CmdDropFragment command(c.block.c_str(), CmdDropFragment::FragmentFormat(c.format));
        // Suitability depends on the document alone: even an empty block passes, and its contents
        // are judged when the command runs.
        EXPECT_TRUE(command.IsSuitable(&doc));
        EXPECT_FALSE(doc.ApplyCommand(command));
        EXPECT_EQ(command.GetErrorMessage().IsEmpty(), !c.message) << command.GetErrorMessage().GetString();
        EXPECT_EQ(Fixtures::DescribeDocument(doc), before);
        EXPECT_EQ(command.GetUpdateHint(), 0u);
    }

    // Tripos text reads with format 1.
    ChemDoc doc;
    CmdDropFragment tripos(Block({1, 1, 1}, {}, Matrix4x4(), (long long)mol2.size(), mol2).c_str(),
                           CmdDropFragment::TriposFormat);
    ASSERT_TRUE(doc.ApplyCommand(tripos)) << tripos.GetErrorMessage().GetString();
    // Six carbons and six hydrogens of benzene.
    EXPECT_EQ(doc.GetTreeRoot()->GetObjectCount(Atom::classType, 1), 12);
    // The command that has just worked is now refused for a document without a root and for no
    // document at all.
    ChemDoc noRoot{ChemDoc::NoRoot{}};
    EXPECT_FALSE(tripos.IsSuitable(&noRoot));
    EXPECT_FALSE(tripos.IsSuitable(nullptr));
}
