/*
 * Checks the two commands that spread molecules over a grid and put them back on top of each
 * other. The grid comes from the static GridFor, which turns a count and a width to height ratio
 * into columns and rows; the tile size comes from the molecules' extent and the view size, with a
 * factor of 1.4. AddChain builds molecules of known length, so expected centres can be worked out
 * by hand, while BoxOf and OverlapInPlane tell whether two of them collide. Untiling works on the
 * visible molecules, with the first of them as the target.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "fixtures/Fixtures.h"
#include "platform/model/crystal/Crystal.h"
#include "view/CmdTileMolecules.h"

using namespace Veltrane;
using namespace Veltrane_Commands;
using Geometry::Point3d;

namespace {

// A molecule of `atoms` carbons in a zig-zag along x (length grows with the count), starting at
// `at`: molecules of different sizes and shapes.
Molecule* AddChain(ChemDoc& doc, int atoms, const Point3d& at)
{
    auto* molecule = new Molecule(doc.GetTreeRoot());
    for (int i = 0; i < atoms; ++i) {
        auto* atom = new Atom3d(molecule, 6);
        // The extent along x is 1.25 * (atoms - 1), so 5 atoms give 5.0 and 3 give 2.5. From 2
        // atoms on it exceeds the extents in y and z, which reach at most 0.8 and 0.6.
        atom->SetXYZ(at + Point3d(1.25 * i, (i % 2) * 0.8, (i % 3) * 0.3));
    }
    return molecule;
}

struct Box {
    Point3d low, high;
};

Box BoxOf(const Molecule* molecule)
{
    // Starts inside out, so the first atom sets both corners. A molecule without atoms would keep
    // low above high.
    Box box{Point3d::Largest(), Point3d::Smallest()};
    for (Atom* atom : Fixtures::AtomsOf(molecule)) {
        box.low = Point3d::Min(box.low, atom->GetXYZ());
        box.high = Point3d::Max(box.high, atom->GetXYZ());
    }
    return box;
}

bool OverlapInPlane(const Box& a, const Box& b)
{
    // The ranges have to meet in both x and y; z is left out, as the tiles lie side by side in the
    // xy plane. With <= boxes that merely touch count as overlapping: 0 to 1 and 1 to 2 meet.
    return a.low.x <= b.high.x && b.low.x <= a.high.x && a.low.y <= b.high.y && b.low.y <= a.high.y;
}

} // namespace

TEST(CmdTileMolecules, GridsForSmallCounts)
{
    // Entry n - 1 holds columns and rows for n molecules. The grid grows by a column first and
    // then by a row: 2 molecules take 2 x 1, 3 take 2 x 2, 5 take 3 x 2 and 7 take 3 x 3.
    const std::pair<int, int> square[] = {{1, 1}, {2, 1}, {2, 2}, {2, 2}, {3, 2}, {3, 2}, {3, 3}, {3, 3},
                                          {3, 3}, {4, 3}, {4, 3}, {4, 3}, {4, 4}, {4, 4}, {4, 4}, {4, 4}};
    for (int n = 1; n <= 16; ++n) EXPECT_EQ(CmdTileMolecules::GridFor(n, 1.0), square[n - 1]) << n;
    // Ratio 2 asks for a wide grid: 7 or 8 molecules fit the 8 places of 4 x 2, and 13 to 15 fit
    // the 15 places of 5 x 3. Ratio 0.5 turns 4 x 2 into 2 x 4.
    for (int n : {7, 8}) EXPECT_EQ(CmdTileMolecules::GridFor(n, 2.0), std::make_pair(4, 2)) << n;
    for (int n : {13, 14, 15}) EXPECT_EQ(CmdTileMolecules::GridFor(n, 2.0), std::make_pair(5, 3)) << n;
    for (int n : {7, 8}) EXPECT_EQ(CmdTileMolecules::GridFor(n, 0.5), std::make_pair(2, 4)) << n;
}

// Every count gets a place for every molecule, also just above a square (2501 = 50^2 + 1) and
// with odd ratios; the search stays quick for large counts.
TEST(CmdTileMolecules, GridsHoldEveryMolecule)
{
    for (double aspect : {1.0, 0.3, 1.7, 4.0}) {
        for (int n = 1; n <= 3000; ++n) {
            const auto [columns, rows] = CmdTileMolecules::GridFor(n, aspect);
            // Fewer places than molecules would leave some without a tile. ASSERT stops at the
            // first bad count instead of reporting thousands.
            ASSERT_GE(columns * rows, n) << n << " at " << aspect;
        }
    }
    for (int n : {2500, 2501, 2602, 2705, 1000001}) {
        const auto [columns, rows] = CmdTileMolecules::GridFor(n, 1.0);
        EXPECT_GE(long(columns) * rows, n) << n;
        // At most one row's worth of places may stay empty. For 2501 a 51 x 50 grid would have
        // 2550 places, 49 to spare and thus within the limit of 51.
        EXPECT_LE(long(columns) * rows, n + columns) << n;
    }
    EXPECT_EQ(CmdTileMolecules::GridFor(2500, 1.0), std::make_pair(50, 50));
    EXPECT_EQ(CmdTileMolecules::GridFor(0, 1.0), std::make_pair(0, 0));
    // A huge or missing ratio still ends.
    EXPECT_GE(CmdTileMolecules::GridFor(5000, 1e9).first * CmdTileMolecules::GridFor(5000, 1e9).second, 5000);
    // Comparisons with NaN are false, so a search that waits for one to come true would not end;
    // the grid must still hold all 50.
    const auto nanGrid = CmdTileMolecules::GridFor(50, std::nan(""));
    EXPECT_GE(nanGrid.first * nanGrid.second, 50);
}

TEST(CmdTileMolecules, MoleculesLandOnTheirOwnTiles)
{
    for (int n : {2, 3, 5, 7, 10, 17, 26, 50, 101, 200}) {
        ChemDoc doc;
        std::vector<Molecule*> molecules;
        // Chains of 2 to 10 atoms start only a fraction of a unit apart, so neighbours overlap at
        // first and the gaps found later come from the command.
        for (int i = 0; i < n; ++i) molecules.push_back(AddChain(doc, 2 + i % 9, Point3d(0.1 * i, -0.2 * i, 0.05 * i)));
        CmdTileMolecules tile;
        ASSERT_TRUE(tile.IsSuitable(&doc));
        ASSERT_TRUE(doc.ApplyCommand(tile)) << n;
        EXPECT_GE(tile.GetColumns() * tile.GetRows(), n);
        std::vector<Box> boxes;
        for (const Molecule* m : molecules) boxes.push_back(BoxOf(m));
        for (int i = 0; i < n; ++i)
            for (int j = i + 1; j < n; ++j) ASSERT_FALSE(OverlapInPlane(boxes[i], boxes[j])) << n << ": " << i << ", " << j;
        // The view is reset and fitted onto the grid: every atom in view.
        const double half = doc.GetViewSize() / 2;
        for (Atom* atom : Fixtures::AtomsOf(doc.GetTreeRoot())) {
            const Point3d p = doc.GetMatrix().Transform(atom->GetXYZ());
            ASSERT_LE(std::abs(p.x), half);
            ASSERT_LE(std::abs(p.y), half);
        }
    }
}

TEST(CmdTileMolecules, PlacesFromTheTopLeftHalfATileOff)
{
    // One molecule: its centre at (-0.5, 0.5, 0) tiles.
    {
        ChemDoc doc;
        // Small enough that the extent of the molecule, not the view, sets the tile size.
        doc.SetViewSize(2.0);
        Molecule* m = AddChain(doc, 5, Point3d(3, 3, 3));   // extent 5 along x
        ASSERT_TRUE(doc.ApplyCommand(*std::make_unique<CmdTileMolecules>()));
        // Extent 5 times 1.4 gives a tile of 7, so the centre lands at (-3.5, 3.5, 0).
        const double t = 5.0 * 1.4;
        const Point3d c = m->CalculateCenter();
        EXPECT_NEAR(c.x, -0.5 * t, 1e-9);
        EXPECT_NEAR(c.y, 0.5 * t, 1e-9);
        EXPECT_NEAR(c.z, 0.0, 1e-9);
    }
    // Three molecules on a 2 x 2 grid: the top row first, the fourth place empty.
    {
        ChemDoc doc;
        doc.SetViewSize(1.0);
        std::vector<Molecule*> ms;
        for (int i = 0; i < 3; ++i) ms.push_back(AddChain(doc, 3, Point3d(i, i, i)));   // extent 2.5
        CmdTileMolecules tile;
        ASSERT_TRUE(doc.ApplyCommand(tile));
        EXPECT_EQ(tile.GetColumns(), 2);
        EXPECT_EQ(tile.GetRows(), 2);
        const double t = 2.5 * 1.4;
        // Column c is centred at (c - columns / 2) tiles and row r at (rows / 2 - r): with 2 x 2
        // and a tile of 3.5 that is -3.5 and 0 in x, 3.5 and 0 in y. The grid as a whole therefore
        // sits half a tile to the left of and above the origin.
        const Point3d expected[] = {{-1.0 * t, 1.0 * t, 0}, {0.0, 1.0 * t, 0}, {-1.0 * t, 0.0, 0}};
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(ms[i]->CalculateCenter().x, expected[i].x, 1e-9) << i;
            EXPECT_NEAR(ms[i]->CalculateCenter().y, expected[i].y, 1e-9) << i;
        }
    }
    // Three columns: centres at -1.5, -0.5 and 0.5 tile widths.
    {
        ChemDoc doc;
        doc.SetViewSize(0.0);
        std::vector<Molecule*> ms;
        for (int i = 0; i < 5; ++i) ms.push_back(AddChain(doc, 2, Point3d(0, 0, 0)));   // extent 1.25
        ASSERT_TRUE(doc.ApplyCommand(*std::make_unique<CmdTileMolecules>()));
        const double t = 1.25 * 1.4;
        // Five molecules make a 3 x 2 grid; with a tile of 1.75 the top row sits at -2.625, -0.875
        // and 0.875.
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(ms[i]->CalculateCenter().x, (i - 1.5) * t, 1e-9);
    }
}

TEST(CmdTileMolecules, TileSizeNeverFallsBelowTheViewShare)
{
    ChemDoc doc;
    // The tile becomes 40 / 3 * 1.4, about 18.7, where the extent alone would give 1.25 * 1.4 =
    // 1.75.
    doc.SetViewSize(40.0);
    Molecule* a = AddChain(doc, 2, Point3d(0, 0, 0));
    Molecule* b = AddChain(doc, 2, Point3d(0, 0, 0));
    ASSERT_TRUE(doc.ApplyCommand(*std::make_unique<CmdTileMolecules>()));
    // Share 40 / 3 beats the extent 1.25; the two centres are one tile apart.
    EXPECT_NEAR(b->CalculateCenter().x - a->CalculateCenter().x, 40.0 / 3.0 * 1.4, 1e-9);

    // Molecules without extent in a view of size 0 still get tiles apart.
    ChemDoc flat;
    flat.SetViewSize(-3.0);
    Molecule* p = AddChain(flat, 1, Point3d(0, 0, 0));
    Molecule* q = AddChain(flat, 1, Point3d(0, 0, 0));
    ASSERT_TRUE(flat.ApplyCommand(*std::make_unique<CmdTileMolecules>()));
    // A single atom has extent 0 and this view offers no positive share, so the tile size needs a
    // floor; without it both molecules would get the same centre.
    EXPECT_GT(Point3d::Distance(p->CalculateCenter(), q->CalculateCenter()), 1.0);
}

TEST(CmdTileMolecules, SuitabilityAndCopies)
{
    ChemDoc doc;
    EXPECT_FALSE(CmdTileMolecules().IsSuitable(&doc));
    AddChain(doc, 3, Point3d());
    EXPECT_TRUE(CmdTileMolecules().IsSuitable(&doc));
    // A cell in the tree rules tiling out, even with a molecule present.
    new Cell3d(doc.GetTreeRoot());
    EXPECT_FALSE(CmdTileMolecules().IsSuitable(&doc));
    ChemDoc noRoot{ChemDoc::NoRoot{}};
    EXPECT_FALSE(CmdTileMolecules().IsSuitable(&noRoot));
    EXPECT_FALSE(CmdTileMolecules().Do(&noRoot));

    CmdTileMolecules tile;
    // The cell is still there: ApplyCommand runs a command that IsSuitable has just turned down.
    ASSERT_TRUE(doc.ApplyCommand(tile));
    // Copy hands over a new object that the caller has to delete, and the computed grid goes along
    // with it.
    std::unique_ptr<Command> copy(tile.Copy());
    EXPECT_EQ(static_cast<CmdTileMolecules*>(copy.get())->GetColumns(), tile.GetColumns());
    CmdTileMolecules assigned;
    assigned = tile;
    EXPECT_EQ(assigned.GetRows(), tile.GetRows());
    EXPECT_EQ(tile.GetName(), "Tile Molecules");
    EXPECT_EQ(tile.GetUpdateHint(), 0x7FFFFFu);
}

TEST(CmdUntileMolecules, SuperimposesVisibleMoleculesOnTheFirst)
{
    ChemDoc doc;
    // Comes first in the tree but is invisible, so it must neither serve as the target nor be
    // moved.
    Molecule* hidden = AddChain(doc, 3, Point3d(-50, 0, 0));
    hidden->SetInvisible(true);
    Molecule* first = AddChain(doc, 4, Point3d(10, 0, 0));
    Molecule* second = AddChain(doc, 6, Point3d(0, 20, 5));
    const Point3d c0 = first->CalculateCenter();
    const Point3d hiddenCentre = hidden->CalculateCenter();
    CmdUntileMolecules untile;
    ASSERT_TRUE(untile.IsSuitable(&doc));
    ASSERT_TRUE(doc.ApplyCommand(untile));
    EXPECT_EQ(untile.GetUpdateHint(), 0x3u);
    EXPECT_NEAR(Point3d::Distance(second->CalculateCenter(), c0), 0.0, 1e-9);
    // Compared exactly, since the target molecule does not move at all.
    EXPECT_EQ(first->CalculateCenter(), c0);
    EXPECT_EQ(hidden->CalculateCenter(), hiddenCentre);
    // The view was fitted onto the content.
    EXPECT_NEAR(doc.GetMatrix().Transform(c0).x, 0.0, 2.0);

    ChemDoc invisible;
    // Hidden molecules do not count, so two of them leave nothing to superimpose and Do fails as
    // well.
    for (int i = 0; i < 2; ++i) AddChain(invisible, 2, Point3d(i, 0, 0))->SetInvisible(true);
    EXPECT_FALSE(CmdUntileMolecules().IsSuitable(&invisible));
    EXPECT_FALSE(CmdUntileMolecules().Do(&invisible));
    ChemDoc noRoot{ChemDoc::NoRoot{}};
    EXPECT_FALSE(CmdUntileMolecules().Do(&noRoot));
}

TEST(CmdUntileMolecules, TakesMoleculesOutOfTheirCell)
{
    ChemDoc doc;
    Molecule* first = AddChain(doc, 3, Point3d(0, 0, 0));
    auto* cell = new Cell3d(doc.GetTreeRoot());
    cell->EnableSymmetryMap(true);
    auto* inCell = new Molecule(cell);
    auto* atom = new Atom3d(inCell, 8);
    // With a single atom the centre of the molecule is the atom's position, far away from first.
    atom->SetXYZ(Point3d(30, 30, 30));
    // Taken before the command runs, because the cell is gone afterwards and the pointer cell must
    // not be used then; the lookup through the root reports null instead.
    const OIV cellRef(cell);
    ASSERT_TRUE(doc.ApplyCommand(*std::make_unique<CmdUntileMolecules>()));
    EXPECT_EQ(cellRef.GetObjectA(doc.GetTreeRoot()), nullptr);
    // The molecule has to outlive its cell, so it now hangs directly under the root.
    ASSERT_EQ(inCell->GetParent(), doc.GetTreeRoot());
    EXPECT_NEAR(Point3d::Distance(inCell->CalculateCenter(), first->CalculateCenter()), 0.0, 1e-9);
}
