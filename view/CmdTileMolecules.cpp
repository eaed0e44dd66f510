/*
 * Two commands rearrange molecules by translating their geometry: one spreads them over a grid,
 * the other stacks them on a common centre. Tiling runs in a fixed order: gather the molecules
 * into owned tiles, measure them, choose the grid, place each tile, then fit the view. The tile
 * list and the list of measured centres run in parallel, so index i means the same molecule in
 * both. Stacking keeps the first visible molecule as the anchor, shifts the other visible ones
 * onto its centre and frees them from crystal cells on the way. Both hold molecules as references
 * that are resolved against the tree root when needed.
 */
#include "view/CmdTileMolecules.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "framework/detail/CommandSupport.h"
#include "platform/database/OfflineObjects.h"
#include "platform/model/core/Filters.h"
#include "platform/model/core/Geometric.h"
#include "platform/model/crystal/Crystal.h"
#include "platform/model/molecules/Molecule.h"

namespace Veltrane_Commands {

using Geometry::Point3d;
using Veltrane::ChemDoc;
using Veltrane::Command;
using Veltrane::Geometric;
using Veltrane::Molecule;
using Veltrane::OIV;
using Veltrane::OrdCollection;
using Veltrane::TreeRoot;

namespace {

void CollectMolecules(const TreeRoot* root, OrdCollection& out)
{
    for (Molecule* molecule : detail::Descendants<Molecule>(root)) out.Add(molecule);
}

// The molecule's extents (largest corner first) and centre in one walk over its atoms: what
// Molecule::CalculateExtents and CalculateCenter give.
void MeasureMolecule(const Molecule& molecule, Point3d& high, Point3d& low, Point3d& centre)
{
    // The corners start the wrong way round so that the first atom replaces both.
    high = Point3d::Smallest();
    low = Point3d::Largest();
    Point3d sum;
    int count = 0;
    for (const Veltrane::Atom* atom : detail::Descendants<Veltrane::Atom>(&molecule)) {
        const Point3d p = atom->GetXYZ();
        high = Point3d::Max(high, p);
        low = Point3d::Min(low, p);
        sum += p;
        ++count;
    }
    // Without atoms the swapped start values would remain and give a meaningless extent; equal
    // corners make high - low zero.
    if (count == 0) high = low = Point3d();
    centre = count ? sum / double(count) : sum;
}

// The offset is relative, so callers pass the wanted position minus the present centre.
void MoveMolecule(Molecule& molecule, const Point3d& offset)
{
    for (Geometric* object : detail::Descendants<Geometric>(&molecule)) object->Translate(offset);
}

} // namespace

// --- CmdTileMolecules

CmdTileMolecules::CmdTileMolecules(const CmdTileMolecules& other)
    : Command(other), columns_(other.columns_), rows_(other.rows_), best_(other.best_), aspectRatio_(other.aspectRatio_)
{
    // The tiles are copied one by one because each command deletes its own. centres_ and count_
    // are left out: a run fills both again before it reads them.
    tiles_.reserve(other.tiles_.size());
    for (const Tile* tile : other.tiles_) tiles_.push_back(new Tile(*tile));
}

CmdTileMolecules::~CmdTileMolecules() { RemoveMols(); }

CmdTileMolecules& CmdTileMolecules::operator=(const CmdTileMolecules& other)
{
    // Without this test RemoveMols would delete the very tiles that are about to be copied.
    if (this == &other) return *this;
    Command::operator=(other);
    RemoveMols();
    for (const Tile* tile : other.tiles_) tiles_.push_back(new Tile(*tile));
    columns_ = other.columns_;
    rows_ = other.rows_;
    best_ = other.best_;
    aspectRatio_ = other.aspectRatio_;
    return *this;
}

CmdTileMolecules* CmdTileMolecules::Create(const char*) { return new CmdTileMolecules(); }

Command::UpdateHint CmdTileMolecules::GetUpdateHint() const { return HintAll; }

bool CmdTileMolecules::IsSuitable(const ChemDoc* doc) const
{
    const TreeRoot* root = detail::RootOf(doc);
    return root && root->CheckTypeExists(Molecule::classType, 1, TreeRoot::NoLimit) &&
           !root->CheckTypeExists(Veltrane::Cell::classType, 1, TreeRoot::NoLimit);
}

Command* CmdTileMolecules::Copy() const { return new CmdTileMolecules(*this); }
CString CmdTileMolecules::GetName() const { return "Tile Molecules"; }

void CmdTileMolecules::SetMols(const OrdCollection& molecules)
{
    RemoveMols();
    tiles_.reserve(size_t(molecules.GetSize()));
    for (Veltrane::Object* molecule : molecules) {
        auto* tile = new Tile();
        tile->molecule = OIV(molecule);
        tiles_.push_back(tile);
    }
}

// Clearing the list after the deletes lets SetMols, assignment and the destructor call this in any
// order without deleting a tile twice.
void CmdTileMolecules::RemoveMols()
{
    for (Tile* tile : tiles_) delete tile;
    tiles_.clear();
}

// All tiles share one cube, whose side is the largest extent of any molecule or an even share of
// the view, whichever is greater. With a view size of 40, three tiles and a largest extent of 6,
// the share is 40 / 4 = 10, so the side is 10. The caller passes size in as zero, since it is used
// as a running maximum.
void CmdTileMolecules::CalculateTileSize(ChemDoc* doc, Point3d& size)
{
    const TreeRoot* root = doc->GetTreeRoot();
    Point3d high, low;
    centres_.assign(tiles_.size(), Point3d());
    for (size_t i = 0; i < tiles_.size(); ++i) {
        if (auto* molecule = detail::ModelCast<Molecule>(tiles_[i]->molecule.GetObjectA(root)))
            MeasureMolecule(*molecule, high, low, centres_[i]);
        // A molecule that does not resolve leaves the corners of the one before, which cannot
        // change the maximum.
        size = Point3d::Max(size, high - low);
    }
    const double largest = std::max({size.x, size.y, size.z});
    // The extra one keeps the divisor above zero when there are no tiles.
    const double share = doc->GetViewSize() / double(tiles_.size() + 1);
    double side = std::max(largest, share);
    // Molecules without extent in a view without size would all land on one spot.
    if (!(side > 0.0) || !std::isfinite(side)) side = 1.0;
    size = Point3d(side, side, side);
}

void CmdTileMolecules::CalculateTileLayout() { LayOut(long(tiles_.size())); }

// Starts from a nearly square grid and lets the search replace it only by a smaller one, so a
// valid grid exists even if the search finds nothing. For n = 5 the root is 2.236, giving 3
// columns and 2 rows. For n = 2602 the root is 51.0098, giving 51 by 51 = 2601 places, one too
// few, so the columns are raised to 52.
void CmdTileMolecules::LayOut(long n)
{
    count_ = n;
    columns_ = rows_ = best_ = 0;
    if (n == 0) return;
    const double s = std::sqrt(double(n));
    columns_ = int(s + 0.99);
    rows_ = int(s + 0.51);
    // Just above a square the first guess can hold fewer places than molecules.
    if (long(columns_) * rows_ < n) columns_ = int((n + rows_ - 1) / rows_);
    best_ = columns_ * rows_;
    // The search begins k columns and k rows below the first guess, to leave room for grids of
    // other proportions: 3 by 3 starts at 2 by 2.
    const int k = int(std::sqrt(double(columns_)));
    DiggingForTiles(columns_ - k, rows_ - k);
}

// A depth-first search over grids: from (c, r) it tries r, r + 1, ... while the ratio c / r is
// acceptable, stopping at the first grid that holds every molecule (taken when smaller than
// the best so far) and searching (c + 1, r) before moving on to r + 1. The walk is kept on an
// explicit stack, and a grid that was already tried ends the pass that reaches it again: from
// there on that pass would repeat the earlier one exactly, so the outcome is that of the plain
// recursion at a cost linear in the grids tried.
void CmdTileMolecules::DiggingForTiles(long columns, long rows)
{
    const long n = count_;
    const double aspect = aspectRatio_;
    // The band lies on one side of square: an aspect of 2 accepts ratios from 1 to 2.4, an aspect
    // of 0.5 those from 0.4 to 1.
    auto acceptable = [aspect](long c, long r) {
        const double ratio = double(c) / double(r);
        return aspect >= 1.0 ? ratio >= 1.0 && ratio <= 1.2 * aspect : ratio >= 0.8 * aspect && ratio <= 1.0;
    };
    struct Pass {
        long c, r;
    };
    std::vector<Pass> stack;
    std::unordered_set<uint64_t> tried;
    auto key = [](long c, long r) { return (uint64_t(uint32_t(c)) << 32) | uint32_t(r); };
    // A start without rows is not searched, as the ratio would divide by zero; the first guess
    // then stands.
    if (rows >= 1) stack.push_back({columns, rows});
    while (!stack.empty()) {
        const Pass pass = stack.back();
        if (!acceptable(pass.c, pass.r) || !tried.insert(key(pass.c, pass.r)).second) {
            stack.pop_back();
            continue;
        }
        // For 8 molecules at aspect 2 the first guess has 9 places. The walk goes (2, 2), (3, 2),
        // (4, 2), and the last holds exactly 8, so it wins. On equal size the earlier grid stays.
        if (pass.c * pass.r >= n) {
            if (pass.c * pass.r < best_) {
                columns_ = int(pass.c);
                rows_ = int(pass.r);
                best_ = int(pass.c * pass.r);
            }
            stack.pop_back();
            continue;
        }
        // The current pass is advanced before the push, so it resumes at r + 1 once everything
        // below (c + 1, r) is done. Afterwards back() would be the new entry.
        ++stack.back().r;
        stack.push_back({pass.c + 1, pass.r});
    }
}

// Runs the layout on a temporary command without tiles. A negative count is treated as 0 and gives
// (0, 0); 8 at aspect 2.0 gives (4, 2).
std::pair<int, int> CmdTileMolecules::GridFor(int count, double aspectRatio)
{
    CmdTileMolecules layout(aspectRatio);
    layout.LayOut(std::max(count, 0));
    return {layout.columns_, layout.rows_};
}

bool CmdTileMolecules::PlaceTile(const TreeRoot* root, const Tile& tile, const Point3d& centre) const
{
    auto* molecule = detail::ModelCast<Molecule>(tile.molecule.GetObjectA(root));
    if (!molecule) return false;
    // With a pitch of 14, three columns lie at x = -21, -7 and 7, and two rows at y = 14 and 0, so
    // later rows have smaller y.
    const Point3d target((tile.column - tile.columns * 0.5) * tile.sizeX, (tile.rows * 0.5 - tile.row) * tile.sizeY, 0.0);
    MoveMolecule(*molecule, target - centre);
    return true;
}

bool CmdTileMolecules::Do(ChemDoc* doc)
{
    TreeRoot* root = detail::RootOf(doc);
    if (!root) return false;
    OrdCollection molecules;
    CollectMolecules(root, molecules);
    SetMols(molecules);
    Point3d size;
    CalculateTileSize(doc, size);
    CalculateTileLayout();

    bool ok = true;
    size_t i = 0;
    // Tiles fill row by row, and the last row may stay partly empty. The first failure ends both
    // loops, but molecules already placed keep their new positions.
    for (int row = 0; row < rows_ && ok; ++row) {
        for (int column = 0; column < columns_ && i < tiles_.size() && ok; ++column, ++i) {
            Tile& tile = *tiles_[i];
            tile.row = row;
            tile.column = column;
            tile.rows = rows_;
            tile.columns = columns_;
            // The factor leaves a gap of at least 0.4 of the side between the extents of
            // neighbours.
            tile.sizeX = size.x * 1.4;
            tile.sizeY = size.y * 1.4;
            tile.sizeZ = size.z * 1.4;
            // Each molecule moves only itself, so its centre is still the one measured.
            ok = PlaceTile(root, tile, centres_[i]);
        }
    }
    // Comes after the moves so that the fit sees the final positions and matrix. It also runs when
    // a placement failed or there was nothing to tile.
    doc->SetMatrix(Geometry::Matrix4x4(), true);
    doc->FitToScreen(false);
    return ok;
}

// --- CmdUntileMolecules

CmdUntileMolecules::~CmdUntileMolecules() = default;

CmdUntileMolecules& CmdUntileMolecules::operator=(const CmdUntileMolecules& other)
{
    Command::operator=(other);
    return *this;
}

CmdUntileMolecules* CmdUntileMolecules::Create(const char*) { return new CmdUntileMolecules(); }

Command::UpdateHint CmdUntileMolecules::GetUpdateHint() const { return HintContent | HintViewTransform; }

bool CmdUntileMolecules::IsSuitable(const ChemDoc* doc) const
{
    const TreeRoot* root = detail::RootOf(doc);
    if (!root) return false;
    int visible = 0;
    for (Molecule* molecule : detail::Descendants<Molecule>(root)) {
        if (molecule->IsVisible() && ++visible >= 2) return true;
    }
    return false;
}

Command* CmdUntileMolecules::Copy() const { return new CmdUntileMolecules(*this); }
CString CmdUntileMolecules::GetName() const { return "Superimpose by Center of Geometry"; }

namespace {

// Takes a molecule out of its nearest crystal cell: the cell's children move to the cell's
// parent, then the cell is deleted.
void LeaveCell(Molecule& molecule)
{
    auto* cell = static_cast<Veltrane::Cell3d*>(molecule.FindAncestor(Veltrane::FilterType(Veltrane::Cell3d::classType)));
    if (!cell) return;
    const Ostrel::ObjectId cellId = cell->GetObjectId();
    const Ostrel::ObjectId parentId = Veltrane::GetAbstractParentId(cellId);
    // The children must leave before the cell is deleted, or they would go with it. Other
    // molecules of the same cell move out too, so they need no second call.
    if (Veltrane::GetAbstractChildCount(cellId, true) > 0 && !parentId.IsNull()) {
        cell->EnableSymmetryMap(false);
        Veltrane::ReparentAbstractChildren(cellId, parentId, true);
    }
    OrdCollection doomed;
    doomed.Add(cell);
    doomed.DeleteObjects();
}

} // namespace

bool CmdUntileMolecules::Do(ChemDoc* doc)
{
    TreeRoot* root = detail::RootOf(doc);
    if (!root) return false;
    // References are gathered before anything moves, because leaving a cell changes the tree that
    // the walk runs over.
    OIV::Array molecules;
    for (Molecule* molecule : detail::Descendants<Molecule>(root)) molecules.Add(molecule);
    if (molecules.GetSize() < 2) return false;

    bool haveCentre = false, moved = false;
    Point3d centre;
    for (const OIV& ref : molecules) {
        auto* molecule = detail::ModelCast<Molecule>(ref.GetObjectA(root));
        if (!molecule || !molecule->IsVisible()) continue;
        // The anchor only supplies the centre and is not moved, so a single visible molecule makes
        // the command return false.
        if (!haveCentre) {
            centre = molecule->CalculateCenter();
            haveCentre = true;
            continue;
        }
        if (molecule->HasAncestor(Veltrane::Cell3d::classType)) {
            LeaveCell(*molecule);
            // The tree has just been rebuilt around the molecule, so the pointer is fetched again
            // before use.
            molecule = detail::ModelCast<Molecule>(ref.GetObjectA(root));
            if (!molecule) continue;
        }
        MoveMolecule(*molecule, centre - molecule->CalculateCenter());
        moved = true;
    }
    if (moved) doc->FitToScreen(false);
    return moved;
}

} // namespace Veltrane_Commands
