// Cell parameters, preferences and space groups, expansion to P1, update, removal, added atoms,
// sorting cell contents and symmetry selection.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "crystal/Family.h"
#include "fixtures/CrystalFixtures.h"
#include "fixtures/Fixtures.h"
#include "fixtures/ImportFixtures.h"
#include "platform/import_export/MoleculeIO.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/model/crystal/Crystal.h"
#include "platform/model/molecules/Molecule.h"

using namespace Veltrane;
using namespace Veltrane_Commands;
using Geometry::Point3d;

namespace {

// Shared start state for the tests that need a real protein. The constructor reads the structure,
// lets the fixture make exactly one cell, and records the atoms before any build, so `asu` stays
// the original set against which generated copies are counted. The pointers refer into `doc` and
// are valid only while the document keeps those nodes. The constructor uses EXPECT because
// googletest's ASSERT macros return from the function and cannot be used there.
struct Crystal {
    ChemDoc doc;
    Cell3d* cell = nullptr;
    std::vector<Atom*> asu;
    Crystal()
    {
        MoleculeIO reader;
        EXPECT_TRUE(reader.ImportFile(&doc, CString(Fixtures::DataPath("1ubq.pdb").c_str()), nullptr));
        EXPECT_EQ(Fixtures::AddCrystalCells(doc), 1);
        cell = ModelCast<Cell3d>(doc.GetTreeRoot()->GetChild(0));
        asu = Fixtures::AtomsOf(cell);
    }
    // A failed ASSERT leaves only this method, not the calling test, so a test goes on with an
    // unbuilt cell and fails again at its own checks.
    void BuildOneCell()
    {
        // The outer braces keep this a variable; with parentheses the line would be parsed as a
        // function declaration.
        CmdCellBuildOneCell build{CmdCellBuildParameters()};
        ASSERT_TRUE(doc.ApplyCommand(build));
    }
    std::vector<Atom*> Atoms() const { return Fixtures::AtomsOf(cell); }
};

// Coordinates are copied out, so the result is a snapshot that can be compared after a command has
// moved the same atoms.
std::vector<Point3d> Positions(const std::vector<Atom*>& atoms)
{
    std::vector<Point3d> out;
    for (Atom* atom : atoms) out.push_back(atom->GetXYZ());
    return out;
}

// The command is taken by reference, so a test can read its error message, update hint or result
// from the same object afterwards.
bool Apply(Command& command, ChemDoc& doc) { return doc.ApplyCommand(command); }

// Counts original atoms and generated copies alike, since it walks whatever atoms lie below `root`
// at the time of the call.
int SelectedAtoms(const Object* root)
{
    int n = 0;
    for (Atom* atom : Fixtures::AtomsOf(root)) n += atom->IsSelected();
    return n;
}

// The child order of every node below `top`, by labels and classes.
std::string ChildOrders(const TreeNode* top)
{
    std::string out;
    // The walk starts at `top` itself, so the first line of the text holds the children of `top`;
    // the sorting test cuts the text at the first newline to get just that part. Nodes are written
    // by object ID, for example "12:15,13,", so two nodes with equal labels still count as
    // different.
    for (TreeNode* node = const_cast<TreeNode*>(top); node; node = node->NextInTree(top)) {
        out += std::to_string(node->GetOID()) + ":";
        for (TreeNode* child : node->GetChildren()) out += std::to_string(child->GetOID()) + ",";
        out += "\n";
    }
    return out;
}

} // namespace

// ---- Cell parameters ----

TEST(CellParameters, CreateReadsSixNumbersAndTheFlag)
{
    struct Case {
        const char* text;
        std::array<double, 6> values;
        bool fix;
    };
    // In the first row -6 and "x" both fall back to the default length 10, while the angle 200 is
    // limited to 180 and the missing flag means true. An unknown flag word such as "maybe" also
    // leaves true. In the last row 1e309 overflows a double and gives 10, nan gives the default
    // angle 90, but an angle of 0 is kept: parsing does not check that the values can form a cell.
    const Case cases[] = {
        {"5 -6 x 100 200 90", {5, 6, 10, 100, 180, 90}, true},
        {"5 6 7 90 90 90 false", {5, 6, 7, 90, 90, 90}, false},
        {"5 6 7 90 90 90 maybe", {5, 6, 7, 90, 90, 90}, true},
        {"1e309 6 7 nan 0 90", {10, 6, 7, 90, 0, 90}, true},
    };
    for (const Case& c : cases) {
        // Create hands back a raw pointer that the caller owns, hence the unique_ptr here and in
        // the other Create tests.
        std::unique_ptr<CmdCellParameters> command(CmdCellParameters::Create(c.text));
        ASSERT_NE(command, nullptr) << c.text;
        double lengths[3], angles[3];
        command->GetLengths(lengths);
        command->GetAngles(angles);
        for (int i = 0; i < 3; ++i) {
            // The first three expected values are lengths and the next three angles, so the angle
            // for axis i sits at i + 3.
            EXPECT_DOUBLE_EQ(lengths[i], c.values[size_t(i)]) << c.text;
            EXPECT_DOUBLE_EQ(angles[i], c.values[size_t(i) + 3]) << c.text;
        }
        EXPECT_EQ(command->GetFixFractional(), c.fix) << c.text;
    }
    // Fewer than six items, or no text, give no command at all rather than one filled with
    // defaults. The cast gives the null entry the same type as the literals; without it the list's
    // element type could not be deduced.
    for (const char* text : {"", "5 6 7 90 90", static_cast<const char*>(nullptr)})
        EXPECT_EQ(CmdCellParameters::Create(text), nullptr) << (text ? text : "null");
    const std::string longWord(5000, '7');
    std::unique_ptr<CmdCellParameters> longest(CmdCellParameters::Create((longWord + " 6 7 90 90 90").c_str()));
    ASSERT_NE(longest, nullptr);
    double lengths[3];
    longest->GetLengths(lengths);
    EXPECT_DOUBLE_EQ(lengths[0], 10.0);   // beyond a double: no number
}

TEST(CellParameters, FixedFractionalStretchScalesEveryAtomAndComesBack)
{
    Crystal crystal;
    crystal.BuildOneCell();
    const std::vector<Atom*> atoms = crystal.Atoms();
    const std::vector<Point3d> before = Positions(atoms);
    // The ratio of the new a length to the old one, about 1.18. With fractional coordinates held
    // and right angles throughout, an atom at x = 10 must move to about 11.80 while y and z stay.
    const double factor = 60.0 / 50.84;

    CmdCellParameters stretch(60.0, 42.77, 28.95, 90.0, 90.0, 90.0);
    ASSERT_TRUE(Apply(stretch, crystal.doc));
    EXPECT_DOUBLE_EQ(crystal.cell->GetA(), 60.0);
    // The loop below reuses pointers taken before the command, so it relies on atoms being moved
    // in place and not generated anew. The equal count guards against some being added or dropped.
    ASSERT_EQ(crystal.Atoms().size(), atoms.size());
    for (size_t i = 0; i < atoms.size(); ++i) {
        EXPECT_NEAR(atoms[i]->GetXYZ().x, before[i].x * factor, 1e-9);
        EXPECT_NEAR(atoms[i]->GetXYZ().y, before[i].y, 1e-9);
        EXPECT_NEAR(atoms[i]->GetXYZ().z, before[i].z, 1e-9);
    }
    CmdCellParameters back(50.84, 42.77, 28.95, 90.0, 90.0, 90.0);
    ASSERT_TRUE(Apply(back, crystal.doc));
    for (size_t i = 0; i < atoms.size(); ++i) {
        // The largest deviation on a single axis is tested, so going there and back may cost no
        // more than rounding error on any of them.
        const Point3d d = atoms[i]->GetXYZ() - before[i];
        EXPECT_LT(std::max({std::abs(d.x), std::abs(d.y), std::abs(d.z)}), 1e-9);
    }

    // Without fixed fractional coordinates the asymmetric unit stays; its copies follow the cell.
    const std::vector<Point3d> unit = Positions(crystal.asu);
    // This constructor takes the angles first and the lengths second, the reverse of the
    // six-number form used above. The cell is back at a = 50.84 here, so this is a fresh stretch
    // to 60.
    CmdCellParameters loose(Point3d(90, 90, 90), Point3d(60.0, 42.77, 28.95), false);
    ASSERT_TRUE(Apply(loose, crystal.doc));
    // Exact comparison is intended: these atoms must not be recomputed, even to within rounding.
    // An atom at x = 30 therefore goes from fraction 0.59 to 0.5 of the a axis.
    EXPECT_EQ(Positions(crystal.asu), unit);
    Geometry::Matrix3x3 f2c;
    // Read after the command, so the matrix belongs to the stretched cell.
    crystal.cell->GetFracToCart(f2c);
    for (Atom* atom : atoms) {
        // Atoms without a recorded image have no operator to check against and are skipped.
        const SymmetryImage* image = crystal.cell->FindImage(atom);
        if (!image) continue;
        // Rebuilds the expected place of a copy from its parent: the parent's position becomes
        // fractional in the new cell, the recorded operator is applied, and the whole-cell shift
        // is added. Turning that back into Cartesian coordinates must hit the copy, which would
        // fail if copies had merely been scaled along x.
        const Point3d f = crystal.cell->GetSymmetry()->GetOperators()[size_t(image->op)].Apply(
                              crystal.cell->ToFractional(crystal.cell->GetSymmetryParent(atom)->GetXYZ())) +
                          Point3d(image->shift[0], image->shift[1], image->shift[2]);
        const Point3d d = atom->GetXYZ() - f2c.Transform(f);
        EXPECT_LT(std::abs(d.x) + std::abs(d.y) + std::abs(d.z), 1e-9);
    }
}

TEST(CellParameters, NewCellTakesInTheDocumentAndFailuresLeaveNoCell)
{
    ChemDoc doc;
    Molecule* water = Fixtures::AddWater(doc, Point3d(1, 1, 1));
    Molecule* ethanol = Fixtures::AddEthanol(doc, Point3d(3, 3, 3));
    CmdCellParameters make(20, 20, 20, 90, 90, 90);
    // Asks for a cell to be created around the present content. The calls further down that leave
    // this out work on the cell already in the document.
    make.SetNewCell(true);
    ASSERT_TRUE(Apply(make, doc));
    auto* cell = ModelCast<Cell3d>(doc.GetTreeRoot()->GetChild(0));
    ASSERT_NE(cell, nullptr);
    // One child at the root means that the molecules were moved into the cell, not copied beside
    // it; the parent checks confirm this with the original pointers.
    EXPECT_EQ(doc.GetTreeRoot()->GetNumChildren(), 1);
    EXPECT_EQ(water->GetParent(), cell);
    EXPECT_EQ(ethanol->GetParent(), cell);
    EXPECT_TRUE(cell->IsSelected());
    EXPECT_EQ(cell->GetDisplayStyle(), 1);
    EXPECT_DOUBLE_EQ(cell->GetA(), 20.0);

    // An empty document gets a cell that is not built.
    ChemDoc empty;
    CmdCellParameters fresh;
    EXPECT_TRUE(Apply(fresh, empty));
    EXPECT_EQ(empty.GetTreeRoot()->GetNumDescendents(Cell3d::classType), 1);

    // Geometry that makes no cell: false, and no empty cell is left behind.
    for (const auto& values : std::vector<std::array<double, 6>>{{0, 5, 5, 90, 90, 90}, {5, 5, 5, 120, 120, 130}}) {
        ChemDoc bad;
        Fixtures::AddWater(bad);
        // The description is taken before the attempt, so the comparison would also reveal
        // molecules moved into a cell that was then given up.
        const std::string before = Fixtures::DescribeDocument(bad);
        CmdCellParameters refused(values[0], values[1], values[2], values[3], values[4], values[5]);
        refused.SetNewCell(true);
        EXPECT_FALSE(Apply(refused, bad));
        EXPECT_EQ(Fixtures::DescribeDocument(bad), before);
        // Changing an existing cell to such values changes nothing either.
        Cell3d* cell2 = Fixtures::AddSpecialPositionCell(bad);
        const std::vector<Point3d> positions = Positions(Fixtures::AtomsOf(cell2));
        CmdCellParameters change(values[0], values[1], values[2], values[3], values[4], values[5]);
        EXPECT_FALSE(Apply(change, bad));
        EXPECT_DOUBLE_EQ(cell2->GetA(), 8.0);
        EXPECT_EQ(Positions(Fixtures::AtomsOf(cell2)), positions);
    }
}

// ---- Preferences ----

TEST(CellPreferences, CreateClampsAndStopsAtTheFirstItemThatDoesNotFit)
{
    struct Case {
        std::string text;
        int mode;
        double tolerance;
        bool bonds;
        std::array<int, 3> tile;
    };
    // The two words sit on either side of the length limit for one item: 123 characters are still
    // read as a word, 124 are not.
    const std::string word123(123, 'w'), word124(124, 'w');
    // Items are read from left to right and reading ends at the first that does not fit, leaving
    // defaults for the rest. In the second row 0.9 is lowered to 0.5, and the tile 12 0 3 becomes
    // 9 1 3. In "2 x 4" the x ends the reading, so the 4 is not used and the tile is 2 1 1. A
    // 123-character flag counts as false and reading goes on to 2 2 2; with 124 characters the
    // tile stays 1 1 1. A count too large for an int also ends the reading.
    const Case cases[] = {
        {"", 0, 0.001, false, {1, 1, 1}},
        {"OneCell 0.9 TRUE 12 0 3", 2, 0.5, true, {9, 1, 3}},
        {"default 0.00001", 1, 0.0001, false, {1, 1, 1}},
        {"original 0.01 false 2 x 4", 4, 0.01, false, {2, 1, 1}},
        {"positions abc true 3 3 3", 0, 0.001, false, {1, 1, 1}},
        {"onecell 0.01 " + word123 + " 2 2 2", 2, 0.01, false, {2, 2, 2}},
        {"onecell 0.01 " + word124 + " 2 2 2", 2, 0.01, false, {1, 1, 1}},
        {word124 + " 0.01 true 2 2 2", 0, 0.001, false, {1, 1, 1}},
        {"onecell 0.01 true 99999999999 2 2", 2, 0.01, true, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CmdCellPreferences> command(CmdCellPreferences::Create(c.text.c_str()));
        ASSERT_NE(command, nullptr);
        const Cell3d::BuildInfo& info = command->GetBuildInfo();
        // The label is cut to 40 characters because some inputs contain the very long words.
        EXPECT_EQ(int(info.GetMode()), c.mode) << c.text.substr(0, 40);
        EXPECT_DOUBLE_EQ(info.GetTolerance(), c.tolerance) << c.text.substr(0, 40);
        EXPECT_EQ(info.GetComputeBonds(), c.bonds) << c.text.substr(0, 40);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(info.GetTile().GetAt(i), c.tile[size_t(i)]) << c.text.substr(0, 40);
    }
    // The upper limit 0.5 itself is allowed and 1.0 is lowered to it; tile counts are held between
    // 1 and 9.
    EXPECT_DOUBLE_EQ(CmdCellPreferences::AdjustToValidTolerance(0.5), 0.5);
    EXPECT_DOUBLE_EQ(CmdCellPreferences::AdjustToValidTolerance(1.0), 0.5);
    EXPECT_EQ(CmdCellPreferences::AdjustToValidOffset(0), 1);
    EXPECT_EQ(CmdCellPreferences::AdjustToValidOffset(10), 9);
}

TEST(CellPreferences, StoresAndRebuilds)
{
    ChemDoc doc;
    Cell3d* cell = Fixtures::AddSpecialPositionCell(doc);
    CmdCellPreferences original(Cell::BuildOriginal, 0.001, false, 2, 1, 1);
    ASSERT_TRUE(Apply(original, doc));
    EXPECT_EQ(cell->GetBuildInfo().GetMode(), Cell::BuildOriginal);
    EXPECT_EQ(Fixtures::AtomsOf(cell).size(), 6u);
    // A build information given whole with a tile count of 0 changes nothing.
    const std::string before = Fixtures::DescribeDocument(doc);
    // Text input would turn the tile count 0 into 1, but a complete BuildInfo is taken as it is,
    // so the refusal has to come when the command is applied.
    CmdCellPreferences zero(Cell3d::BuildInfo(Cell::BuildOneCell, 0.001, false, LatticeOffset(0, 1, 1)));
    EXPECT_FALSE(Apply(zero, doc));
    EXPECT_EQ(Fixtures::DescribeDocument(doc), before);
    EXPECT_EQ(cell->GetBuildInfo().GetMode(), Cell::BuildOriginal);
    // Copies find their cell themselves.
    original.SetCell(cell);
    // The original now holds a cell of `doc`, yet its copy is applied to another document. The 6
    // atoms in `otherCell` show that the copy did not hold on to that cell.
    std::unique_ptr<Command> copy(original.Copy());
    ChemDoc other;
    Cell3d* otherCell = Fixtures::AddSpecialPositionCell(other);
    EXPECT_TRUE(Apply(*copy, other));
    EXPECT_EQ(Fixtures::AtomsOf(otherCell).size(), 6u);
}

// ---- Space group ----

TEST(CellSpacegroup, ChangesTheGroupAndRebuildsOrChangesNothing)
{
    Crystal crystal;
    crystal.BuildOneCell();
    // Taken after the build, so a refused command must leave the generated copies in place as well
    // as the space group.
    const std::string built = Fixtures::DescribeDocument(crystal.doc);
    const std::pair<CString, CString> refused[] = {
        {"19   P212121", "Origin-1 Choice: 1"},   // the present setting
        {"P 7", ""},
        {CString(std::string(124, 'P').c_str()), ""},
    };
    for (const auto& [group, qualifier] : refused) {
        CmdCellSpacegroup command(group, qualifier);
        EXPECT_FALSE(Apply(command, crystal.doc)) << group.Left(20);
        EXPECT_EQ(Fixtures::DescribeDocument(crystal.doc), built) << group.Left(20);
    }
    // Create still returns a command for an overlong name but leaves the group empty; the failure
    // shows up on applying it.
    std::unique_ptr<CmdCellSpacegroup> tooLong(CmdCellSpacegroup::Create((std::string(124, 'P') + " x").c_str()));
    EXPECT_EQ(tooLong->GetGroup(), "");
    EXPECT_FALSE(Apply(*tooLong, crystal.doc));

    // A stored mode without a build: nothing changes.
    Cell3d::BuildInfo info = crystal.cell->GetBuildInfo();
    // `info` is a local copy, so a changed mode reaches the cell only through SetBuildInfo.
    info.SetMode(Cell::BuildUnused);
    crystal.cell->SetBuildInfo(info);
    // The same command object is refused here and applied again once the mode is restored, so a
    // refusal must not leave state in it that blocks a later run.
    CmdCellSpacegroup p1("P1", "");
    EXPECT_FALSE(Apply(p1, crystal.doc));
    EXPECT_EQ(crystal.cell->GetSymmetry()->GetTableNumber(), 19);
    info.SetMode(Cell::BuildOneCell);
    crystal.cell->SetBuildInfo(info);

    // P 21 21 21 to P 1: reset, attached, rebuilt (P 1 adds nothing to one cell).
    EXPECT_TRUE(Apply(p1, crystal.doc));
    EXPECT_EQ(crystal.cell->GetSymmetry()->GetTableNumber(), 1);
    // This compares pointers: the copies are gone, and what remains is the original atoms as the
    // same objects in the same order.
    EXPECT_EQ(crystal.Atoms(), crystal.asu);
    // And to P 21 21 21 by number: four copies again.
    CmdCellSpacegroup back(19, Symmetry::QualifierNone, Symmetry::ChoiceDefault);
    EXPECT_EQ(back.GetGroup(), "19");
    EXPECT_TRUE(Apply(back, crystal.doc));
    // P 21 21 21 has four symmetry operators, the identity among them, so one full cell holds four
    // times the asymmetric unit.
    EXPECT_EQ(crystal.Atoms().size(), 4 * crystal.asu.size());
}

// ---- Expansion to P1 ----

TEST(CellMakeP1, BuiltAtomsBecomeTheAsymmetricUnitOfAP1Cell)
{
    Crystal crystal;
    crystal.BuildOneCell();
    const size_t atoms = crystal.Atoms().size();
    CmdCellMakeP1 expand;
    ASSERT_TRUE(Apply(expand, crystal.doc));
    const Symmetry* symmetry = crystal.cell->GetSymmetry();
    EXPECT_EQ(symmetry->GetTableNumber(), 1);
    CString setting;
    // The number is left-aligned in three columns and followed by two spaces, so 1 gives four
    // spaces before the name.
    setting.Format("%-3d  %s", symmetry->GetTableNumber(), symmetry->GetName().GetString());
    EXPECT_EQ(setting, "1    P1");
    EXPECT_EQ(symmetry->QualifierString(true), "Origin-1 Choice: 1");
    // `crystal.asu` still lists the atoms from before the build, a quarter of what is now the
    // asymmetric unit.
    EXPECT_EQ(atoms, 4 * crystal.asu.size());
    // The former copies now count as independent atoms. With P 1 another build has nothing to add,
    // which is why the count below stays the same instead of growing fourfold again.
    EXPECT_EQ(crystal.cell->GetNumGeneratedAtoms(), 0);
    EXPECT_TRUE(crystal.cell->IsSymmetryMapEnabled());
    EXPECT_DOUBLE_EQ(crystal.cell->GetA(), 50.84);
    crystal.BuildOneCell();
    EXPECT_EQ(crystal.Atoms().size(), atoms);

    // A tiled cell grows by its tile; positions stay.
    ChemDoc doc;
    Cell3d* cell = Fixtures::AddSpecialPositionCell(doc);
    cell->SetBuildInfo(Cell3d::BuildInfo(Cell::BuildOriginal, 0.001, false, LatticeOffset(2, 1, 3)));
    // CellBuild gets just the cell and the document, so mode and tile have to be stored in the
    // cell first.
    ASSERT_TRUE(CmdCellTools::CellBuild(cell, &doc));
    const std::vector<Point3d> positions = Positions(Fixtures::AtomsOf(cell));
    CmdCellMakeP1 tiled;
    ASSERT_TRUE(Apply(tiled, doc));
    // The edges 8, 9 and 10 are multiplied by the tile 2, 1, 3 and give 16, 9 and 30.
    EXPECT_DOUBLE_EQ(cell->GetA(), 16.0);
    EXPECT_DOUBLE_EQ(cell->GetB(), 9.0);
    EXPECT_DOUBLE_EQ(cell->GetC(), 30.0);
    // The tile must return to 1 1 1, because the enlarged cell already contains it; a later build
    // would otherwise repeat the whole block.
    EXPECT_EQ(cell->GetBuildInfo().GetTile(), LatticeOffset(1, 1, 1));
    EXPECT_EQ(Positions(Fixtures::AtomsOf(cell)), positions);

    // Tile counts below 1 change nothing.
    ChemDoc zero;
    Cell3d* flat = Fixtures::AddSpecialPositionCell(zero);
    // SetBuildInfo stores the count 0 without correcting it, so the command has to notice it
    // before it touches lengths or symmetry.
    flat->SetBuildInfo(Cell3d::BuildInfo(Cell::BuildOriginal, 0.001, false, LatticeOffset(0, 1, 1)));
    CmdCellMakeP1 refused;
    EXPECT_FALSE(Apply(refused, zero));
    EXPECT_DOUBLE_EQ(flat->GetA(), 8.0);
    EXPECT_EQ(flat->GetSymmetry()->GetTableNumber(), 2);
    // No cell: nothing to do, success.
    ChemDoc none;
    CmdCellMakeP1 nothing;
    EXPECT_TRUE(Apply(nothing, none));
}

// ---- Update, removal, added atoms ----

TEST(CellUpdate, BringsCopiesBackToTheirParents)
{
    Crystal crystal;
    // The cell has no symmetry map yet. This fails without a message, unlike the missing cell at
    // the end of the test, so callers cannot count on a text after each failure.
    CmdCellUpdate noMap;
    EXPECT_FALSE(Apply(noMap, crystal.doc));
    EXPECT_EQ(noMap.GetErrorMessage(), "");
    crystal.cell->EnableSymmetryMap(true);
    crystal.BuildOneCell();
    CmdCellUpdate clean;
    EXPECT_TRUE(Apply(clean, crystal.doc));
    // With nothing out of date the command succeeds but asks for no redraw and no undo checkpoint.
    // The run after the move reports both, so these answers are to be read after applying.
    EXPECT_EQ(clean.GetUpdateHint(), 0u);
    EXPECT_EQ(clean.WantsCheckpoint(), Command::NoCheckpoint);

    // Move one atom of the asymmetric unit: after the update its copies sit at its images.
    Atom* moved = crystal.asu[10];
    moved->SetXYZ(moved->GetXYZ() + Point3d(1.0, 0.0, 0.0));
    // The map is marked out of date by hand after the coordinate change; the run above shows that
    // an update with an up-to-date map does nothing.
    crystal.cell->GetSymmetryMap()->MarkDirty(false);
    CmdCellUpdate update;
    EXPECT_TRUE(Apply(update, crystal.doc));
    EXPECT_EQ(update.GetUpdateHint(), Command::HintContent);
    EXPECT_EQ(update.WantsCheckpoint(), Command::CheckpointWanted);
    OrdCollection replicates;
    ASSERT_TRUE(crystal.cell->GetSymmetryReplicates(moved, replicates, false));
    // Four operators less the identity leave three copies besides the moved atom.
    ASSERT_EQ(replicates.GetSize(), 3);
    for (int i = 0; i < replicates.GetSize(); ++i) {
        auto* copy = ModelCast<Atom>(replicates.GetAt(i));
        const SymmetryImage* image = crystal.cell->FindImage(copy);
        // The expected place is worked out from the atom's new position, so a copy left at its old
        // image would be about 1 away and fail.
        const Point3d f = crystal.cell->GetSymmetry()->GetOperators()[size_t(image->op)].Apply(
                              crystal.cell->ToFractional(moved->GetXYZ())) +
                          Point3d(image->shift[0], image->shift[1], image->shift[2]);
        const Point3d d = copy->GetXYZ() - crystal.cell->ToCartesian(f);
        EXPECT_LT(std::abs(d.x) + std::abs(d.y) + std::abs(d.z), 1e-9);
    }
    ChemDoc none;
    Fixtures::AddWater(none);
    CmdCellUpdate noCell;
    EXPECT_FALSE(Apply(noCell, none));
    EXPECT_EQ(noCell.GetErrorMessage(), "No cell selected or available");
}

TEST(RemoveCell, ChildrenGoToTheParentAndOnlyTopCellsAreRemoved)
{
    ChemDoc doc;
    Cell3d* cell = Fixtures::AddSpecialPositionCell(doc);
    TreeNode* molecule = cell->GetChild(0);
    // The parent given to the constructor takes the new node into its tree, so the test does not
    // delete it.
    auto* inner = new Cell3d(cell);
    CmdRemoveCell remove;
    ASSERT_TRUE(remove.IsSuitable(&doc));
    cell->Select(true);
    ASSERT_TRUE(Apply(remove, doc));
    EXPECT_EQ(molecule->GetParent(), doc.GetTreeRoot());
    EXPECT_EQ(inner->GetParent(), doc.GetTreeRoot());   // handed over with the other children
    // The one cell left is `inner`: removal does not reach into nested cells. `cell` is out of the
    // document by now and must not be used any more.
    EXPECT_EQ(doc.GetTreeRoot()->GetNumDescendents(Cell3d::classType), 1);
}

TEST(CellAddAtom, AddsAtFractionalPositionsIntoOneMolecule)
{
    ChemDoc doc;
    auto* cell = new Cell3d(doc.GetTreeRoot());
    // The position is fractional. A cell made without parameters has edges of 10, so 0.5 on each
    // axis ends at 5, 5, 5.
    CmdCellAddAtom first("N", Point3d(0.5, 0.5, 0.5));
    ASSERT_TRUE(first.IsSuitable(&doc));
    ASSERT_TRUE(Apply(first, doc));
    auto* molecule = ModelCast<Molecule>(cell->GetChild(0));
    ASSERT_NE(molecule, nullptr);
    EXPECT_EQ(molecule->GetLabel(), "Crystal");
    const std::vector<Atom*> atoms = Fixtures::AtomsOf(cell);
    ASSERT_EQ(atoms.size(), 1u);
    EXPECT_EQ(atoms[0]->GetElementSymbol(), "N");
    EXPECT_EQ(atoms[0]->GetXYZ(), Point3d(5, 5, 5));
    // The text given to Create has no influence. The second atom must join the molecule made by
    // the first command, so the cell still has one child afterwards.
    std::unique_ptr<CmdCellAddAtom> second(CmdCellAddAtom::Create("ignored"));
    ASSERT_TRUE(Apply(*second, doc));
    EXPECT_EQ(Fixtures::AtomsOf(molecule).size(), 2u);
    EXPECT_EQ(cell->GetNumChildren(), 1);
    // With two cells and nothing selected the target is ambiguous, and the command is no longer
    // offered.
    new Cell3d(doc.GetTreeRoot());
    EXPECT_FALSE(first.IsSuitable(&doc));
}

// ---- Sorting ----

TEST(CellSortObjects, ChainsResiduesAndMoleculesAreOrderedStably)
{
    ChemDoc doc;
    auto* cell = new Cell3d(doc.GetTreeRoot());
    auto* molecule = new Molecule(cell);
    auto* chain = new Chain(molecule);
    // Each call appends to the chain, so the order of the calls below is the unsorted order: 5,
    // bond, 2, plain node, 5.
    auto residue = [&](int id, const char* label) {
        auto* r = new Residue(chain);
        r->SetID(id);
        r->SetLabel(label);
        return r;
    };
    Residue* r5 = residue(5, "first 5");
    auto* a = new Atom3d(r5, 6);
    auto* b = new Atom3d(r5, 6);
    a->SetID(3);
    // ID 0 counts as unnumbered: this atom must end up behind those with IDs 1 and 3, not in front
    // of them.
    b->SetID(0);
    auto* c = new Atom3d(r5, 6);
    c->SetID(1);
    auto* bond = new Bond(chain, a, c);   // a bond directly under the chain
    Residue* r2 = residue(2, "2");
    auto* label = new TreeNode(chain);
    Residue* r5b = residue(5, "second 5");
    new Bond(r5, a, c);   // atoms 3 and 1 inside the residue
    // Directly under the molecule: an atom before the chain.
    auto* loose = new Atom3d(molecule, 6);
    loose->SetID(7);

    CmdCellSortObjects sort;
    ASSERT_TRUE(sort.IsSuitable(&doc));
    ASSERT_TRUE(Apply(sort, doc));
    // Residues come first by ID, then the bond, then the plain node. The two residues numbered 5
    // keep their earlier order, which shows that equal keys are not swapped.
    const std::vector<TreeNode*> expected = {r2, r5, r5b, bond, label};
    EXPECT_EQ(std::vector<TreeNode*>(chain->GetChildren()), expected);
    ASSERT_EQ(r5->GetNumChildren(), 4);
    EXPECT_EQ(r5->GetChild(0), c);
    EXPECT_EQ(r5->GetChild(1), a);
    EXPECT_EQ(r5->GetChild(2), b);
    EXPECT_TRUE(r5->GetChild(3)->IsA(Bond::classType));
    EXPECT_EQ(molecule->GetChild(0), chain);
    EXPECT_EQ(molecule->GetChild(1), loose);
    EXPECT_EQ(sort.GetResultString("\n"), "Results of Cell Sort Objects Command\nDone");

    // Bonds by (higher, lower) atom IDs: 1-4 before 4-2.
    auto atomWithId = [&](int id) {
        auto* atom = new Atom3d(molecule, 6);
        atom->SetID(id);
        return atom;
    };
    Atom3d *one = atomWithId(1), *two = atomWithId(2), *four = atomWithId(4);
    // The bonds have no parent and live on the stack. They are declared after `doc` and so are
    // destroyed before the atoms they join.
    Bond first(nullptr, four, two), second(nullptr, one, four);
    // Both bonds have 4 as their higher ID, so the lower one decides, 1 before 2, whichever way
    // round the atoms were given. The next check swaps the positions 0 and 1 and expects the same
    // order, so position matters only between equal keys.
    EXPECT_TRUE(CompareCellSortRecords(CellSortRecord(&second, 0), CellSortRecord(&first, 1)));
    EXPECT_FALSE(CompareCellSortRecords(CellSortRecord(&first, 0), CellSortRecord(&second, 1)));
    // A record without a node gets index -1 whatever index is passed. Its key is -1 when the third
    // argument is given and 0 when it is left out.
    EXPECT_EQ(CellSortRecord(nullptr, 3).index, -1);
    EXPECT_EQ(CellSortRecord(nullptr, 3, 4).key, -1);
    EXPECT_EQ(CellSortRecord(nullptr, 4).key, 0);
}

TEST(CellSortObjects, SortingABuiltCellTwiceChangesNothing)
{
    Crystal crystal;
    crystal.BuildOneCell();
    // Shuffle the first residues of the asymmetric unit's chain, then sort twice.
    TreeNode* chain = nullptr;
    for (Chain* found : Descendants<Chain>(crystal.cell)) {
        chain = found;
        break;
    }
    ASSERT_NE(chain, nullptr);
    std::vector<int> positions(size_t(chain->GetNumChildren()));
    // Builds the full reversal, for example 3, 2, 1, 0 for four children. A reversal is its own
    // inverse, so it does not matter whether an entry means the old or the new place.
    for (size_t i = 0; i < positions.size(); ++i) positions[i] = int(positions.size() - 1 - i);
    chain->ReorderChildren(positions);
    // The first line of the text holds the cell's direct children. It is saved before sorting, to
    // show later that the sort works below the molecules but leaves their order in the cell alone.
    const std::string cellChildren = ChildOrders(crystal.cell).substr(0, ChildOrders(crystal.cell).find('\n'));
    CmdCellSortObjects sort;
    ASSERT_TRUE(Apply(sort, crystal.doc));
    const std::string once = ChildOrders(crystal.cell);
    ASSERT_TRUE(Apply(sort, crystal.doc));
    EXPECT_EQ(ChildOrders(crystal.cell), once);
    EXPECT_EQ(once.substr(0, once.find('\n')), cellChildren);   // the cell's own children stay
    int last = 0;
    for (TreeNode* child : chain->GetChildren()) {
        if (!child->IsA(Residue::classType)) continue;
        // Equal IDs are allowed, since residues may share a number; only a step down is an error.
        EXPECT_GE(child->GetID(), last);
        last = child->GetID();
    }
    ChemDoc none;
    Fixtures::AddSpecialPositionCell(none);
    // This document does contain a cell, but the selection lies outside it. The command still
    // calls itself suitable and fails only when applied, so a positive IsSuitable does not promise
    // success.
    Fixtures::AddWater(none)->Select(true);
    CmdCellSortObjects noCell;
    EXPECT_TRUE(noCell.IsSuitable(&none));
    EXPECT_FALSE(Apply(noCell, none));
    EXPECT_EQ(noCell.GetErrorMessage(), "No cell selected or available");
}

// ---- Symmetry selection ----

TEST(SelectBySymmetry, SelectsTheImagesOfAnAtomOrOfItsParent)
{
    struct Case {
        const char* text;
        CmdSelectBySymmetry::SelectionType type;
    };
    // Case is ignored and only the first word counts. An unknown word and a missing one give
    // different types, because they lead to different error messages further down.
    for (const Case& c : {Case{"EQUIVALENT", CmdSelectBySymmetry::TypeEquivalent}, Case{"Old more words", CmdSelectBySymmetry::TypeOld},
                          Case{"other", CmdSelectBySymmetry::TypeUnknown}, Case{"", CmdSelectBySymmetry::TypeNone},
                          Case{nullptr, CmdSelectBySymmetry::TypeNone}}) {
        std::unique_ptr<CmdSelectBySymmetry> command(CmdSelectBySymmetry::Create(c.text));
        EXPECT_EQ(command->GetSelectionType(), c.type) << (c.text ? c.text : "null");
    }

    Crystal crystal;
    crystal.BuildOneCell();
    Atom* atom = crystal.asu[42];
    // The argument is not an on/off switch: the atom is selected after this call too, and clearing
    // is done by UnSelect.
    atom->Select(false);
    CmdSelectBySymmetry old(CmdSelectBySymmetry::TypeOld);
    ASSERT_TRUE(old.IsSuitable(&crystal.doc));
    ASSERT_TRUE(Apply(old, crystal.doc));
    // The atom itself and its three images in the other positions of P 21 21 21.
    EXPECT_EQ(SelectedAtoms(crystal.cell), 4);
    std::vector<Atom*> selected;
    for (Atom* a : crystal.Atoms())
        if (a->IsSelected()) selected.push_back(a);
    // The original atom is among the four, so GetSymmetryParent must return an atom of the
    // asymmetric unit as its own parent.
    for (Atom* a : selected) EXPECT_EQ(crystal.cell->GetSymmetryParent(a), atom);

    // From any image, "equivalent" selects the same four.
    for (Atom* start : selected) {
        // Without clearing first, the four atoms would still be selected from the round before and
        // the check would pass even if the command did nothing.
        crystal.doc.GetTreeRoot()->UnSelect(true);
        start->Select(false);
        CmdSelectBySymmetry equivalent(CmdSelectBySymmetry::TypeEquivalent);
        ASSERT_TRUE(Apply(equivalent, crystal.doc));
        for (Atom* a : selected) EXPECT_TRUE(a->IsSelected());
        // The loop above finds missing atoms; this count finds surplus ones.
        EXPECT_EQ(SelectedAtoms(crystal.cell), 4);
    }

    const std::pair<CmdSelectBySymmetry::SelectionType, const char*> failures[] = {
        {CmdSelectBySymmetry::TypeNone, "No selection type specified"},
        {CmdSelectBySymmetry::TypeUnknown, "Selection type not recognized"}};
    // The selection from the last round still stands, so these failures come from the type alone.
    for (const auto& [type, message] : failures) {
        CmdSelectBySymmetry command(type);
        EXPECT_FALSE(Apply(command, crystal.doc));
        EXPECT_EQ(command.GetErrorMessage(), message);
    }
    // An atom outside every cell: false without a message.
    ChemDoc plain;
    Fixtures::AddWater(plain)->Select(true);
    CmdSelectBySymmetry outside(CmdSelectBySymmetry::TypeOld);
    EXPECT_FALSE(outside.IsSuitable(&plain));
    EXPECT_FALSE(Apply(outside, plain));
    EXPECT_EQ(outside.GetErrorMessage(), "");
}
