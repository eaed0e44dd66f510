/*
 * Rewrites one cell's lengths and angles, its build information or its space group, then brings
 * the contents into line with the change. Text goes through a Create function into plain stored
 * values, and the target cell is looked up only when Do runs. A parameters run updates the present
 * cell through UpdateASU, or makes a new cell around the root's other children. The other two
 * commands end in CmdCellTools::CellBuild, and a change of space group has to unbuild the cell
 * before that.
 */
#include "crystal/CmdCellParameters.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "crystal/CmdCellBuild.h"
#include "framework/detail/CommandSupport.h"
#include "framework/detail/TextReader.h"
#include "platform/model/molecules/Molecule.h"

namespace Veltrane_Commands {

using Veltrane::Cell3d;

namespace {

// The longest word the scanning factories read.
constexpr int kMaxWord = 123;

// A word converted as a whole to a finite real.
bool WordToReal(const CString& word, double& out)
{
    // out is written only on success, so a caller can preset a default and ignore the result.
    // Trailing characters make the whole word fail: "12abc" leaves the default in place.
    detail::TextReader reader(word.GetString());
    double value = 0.0;
    if (!reader.Real(value) || !reader.AtEnd()) return false;
    out = value;
    return true;
}

// The next word when it is at most kMaxWord characters long; a longer word is not read.
bool ShortWord(detail::TextReader& reader, CString& out)
{
    // Peeking leaves the reader where it is, so a word that is too long stays unread and out keeps
    // its value. The callers read nothing further after a refusal.
    const CString word = reader.PeekWord();
    if (word.IsEmpty() || word.GetLength() > kMaxWord) return false;
    return reader.Word(out);
}

// Lets the space group command turn away a cell whose stored mode is none of these four before
// anything is unbuilt.
bool IsBuildMode(int mode)
{
    return mode == Cell3d::BuildPositions || mode == Cell3d::BuildDefault || mode == Cell3d::BuildOneCell ||
           mode == Cell3d::BuildOriginal;
}

} // namespace

// ---- CmdCellParameters ----

CmdCellParameters::CmdCellParameters(const Geometry::Point3d& angles, const Geometry::Point3d& lengths, bool fixFractional)
    : lengths_{lengths.x, lengths.y, lengths.z}, angles_{angles.x, angles.y, angles.z}, fixFractional_(fixFractional)
{
}

// Turns fixFractional_ on, unlike the default constructor, which leaves it off.
CmdCellParameters::CmdCellParameters(double a, double b, double c, double alpha, double beta, double gamma)
    : lengths_{a, b, c}, angles_{alpha, beta, gamma}, fixFractional_(true)
{
}

void CmdCellParameters::GetLengths(double out[3]) const { std::copy(lengths_, lengths_ + 3, out); }
void CmdCellParameters::GetAngles(double out[3]) const { std::copy(angles_, angles_ + 3, out); }

CmdCellParameters* CmdCellParameters::Create(const char* text)
{
    detail::TextReader reader(text);
    CString words[6];
    for (CString& word : words)
        if (!reader.Word(word)) return nullptr;
    double values[6];
    for (int i = 0; i < 6; ++i) {
        // v starts at the default for its place and survives a word that is not a number. For
        // example "-5 x 12 90 200 90" gives the lengths 5, 10, 12 and the angles 90, 180, 90.
        double v = i < 3 ? 10.0 : 90.0;
        if (WordToReal(words[i], v) && i < 3) v = std::abs(v);
        values[i] = i >= 3 ? std::min(v, 180.0) : v;
    }
    // fix changes only when a Boolean was really read, so a missing or unreadable seventh word
    // leaves it true.
    bool fix = true, flag = true;
    if (reader.Boolean(flag)) fix = flag;
    return new CmdCellParameters(Geometry::Point3d(values[3], values[4], values[5]),
                                 Geometry::Point3d(values[0], values[1], values[2]), fix);
}

bool CmdCellParameters::Do(Veltrane::ChemDoc* doc)
{
    Veltrane::TreeRoot* root = detail::RootOf(doc);
    if (!root) return false;
    Cell3d* cell = newCell_ ? nullptr : GetCell(root);
    if (!cell) return MakeNewCell(doc, root);

    // The side of SetGeometry on which this matrix is read decides what is held. Read before, it
    // turns the present Cartesian positions into their old fractional values; read after, it gives
    // their fractions in the new geometry. With right angles, a going from 10 to 20 and an atom at
    // x = 5, the old matrix gives 0.5 and the new one 0.25.
    Geometry::Matrix3x3 cartToFrac;
    if (fixFractional_) cell->GetCartToFrac(cartToFrac);
    if (!cell->SetGeometry(lengths_, angles_)) return false;
    if (!cell->SetFixFractional(fixFractional_)) return false;
    if (!fixFractional_) cell->GetCartToFrac(cartToFrac);
    if (cell->GetDisplayStyle() == 0) cell->SetDisplayStyle(1);
    cell->UpdateASU(cartToFrac);
    return true;
}

// A new cell that takes in every other child of the root; it is built when it holds atoms.
bool CmdCellParameters::MakeNewCell(Veltrane::ChemDoc* doc, Veltrane::TreeRoot* root)
{
    // Other cells lose their selection only on an explicit request for a new cell, not when one is
    // made because none was found.
    if (newCell_)
        for (Cell3d* other : detail::Descendants<Cell3d>(root)) other->UnSelect(false);
    auto* cell = new Cell3d(root);
    cell->SetLabel("Cell");
    if (!cell->SetGeometry(lengths_, angles_) || !cell->SetFixFractional(fixFractional_)) {
        // No empty cell is left behind.
        Veltrane::TreeNode::DeleteSubtrees({cell});
        return false;
    }
    if (cell->GetDisplayStyle() == 0) cell->SetDisplayStyle(1);
    // The moves are collected first, since moving nodes during the walk would change the child
    // list under the loop. Passing over cells also keeps the new cell from being moved into
    // itself.
    std::vector<std::pair<Veltrane::TreeNode*, Veltrane::TreeNode*>> moves;
    for (Veltrane::TreeNode* child : root->GetChildren())
        if (!child->IsA(Cell3d::classType)) moves.emplace_back(child, cell);
    Veltrane::TreeNode::MoveNodes(moves);
    cell->Select(false);
    if (!cell->HasDescendent(Veltrane::Atom3d::classType)) return true;
    return CmdCellTools::CellBuild(cell, doc);
}

// ---- CmdCellPreferences ----

CmdCellPreferences::CmdCellPreferences(Veltrane::Cell::SymBuildHint mode, double tolerance, bool computeBonds, int x,
                                       int y, int z)
    : buildInfo_(mode, AdjustToValidTolerance(tolerance), computeBonds,
                 Veltrane::LatticeOffset(AdjustToValidOffset(x), AdjustToValidOffset(y), AdjustToValidOffset(z)))
{
}

double CmdCellPreferences::AdjustToValidTolerance(double tolerance)
{
    // NaN fails every ordering comparison, so clamp cannot be relied on to bring it into range.
    if (std::isnan(tolerance)) return 0.001;
    return std::clamp(tolerance, 0.0001, 0.5);
}

int CmdCellPreferences::AdjustToValidOffset(int count) { return std::clamp(count, 1, 9); }

CmdCellPreferences* CmdCellPreferences::Create(const char* text)
{
    detail::TextReader reader(text);
    CString modeWord, flagWord;
    double tolerance = 0.001, real = 0.0;
    int counts[3] = {1, 1, 1}, count = 0;
    // Items are read in order until one does not fit; the rest keep their defaults.
    if (ShortWord(reader, modeWord) && reader.Real(real)) {
        tolerance = real;
        if (ShortWord(reader, flagWord))
            for (int& c : counts) {
                // The counts are kept as read and brought into range by the constructor: "default
                // 0.01 true 2 12" ends up with the tile counts 2, 9 and 1.
                if (!reader.Integer(count)) break;
                c = count;
            }
    }
    // An empty or unlisted word falls through to this mode. The mode word counts even when the
    // tolerance after it cannot be read.
    Veltrane::Cell::SymBuildHint mode = Veltrane::Cell::BuildPositions;
    if (modeWord.CompareNoCase("default") == 0) mode = Veltrane::Cell::BuildDefault;
    else if (modeWord.CompareNoCase("onecell") == 0) mode = Veltrane::Cell::BuildOneCell;
    else if (modeWord.CompareNoCase("original") == 0) mode = Veltrane::Cell::BuildOriginal;
    return new CmdCellPreferences(mode, tolerance, flagWord.CompareNoCase("true") == 0, counts[0], counts[1], counts[2]);
}

bool CmdCellPreferences::Do(Veltrane::ChemDoc* doc)
{
    Cell3d* cell = GetCell(detail::RootOf(doc));
    if (!cell) return false;
    // A build information given whole is stored as it is; tile counts below 1 would build
    // nothing, so they change nothing.
    const Veltrane::LatticeOffset& tile = buildInfo_.GetTile();
    if (tile.GetAt(0) < 1 || tile.GetAt(1) < 1 || tile.GetAt(2) < 1) return false;
    cell->SetBuildInfo(buildInfo_);
    return CmdCellTools::CellBuild(cell, doc);
}

// ---- CmdCellSpacegroup ----

CmdCellSpacegroup::CmdCellSpacegroup(int table, Veltrane::Symmetry::SymQualifier qualifier,
                                     Veltrane::Symmetry::CellChoice choice)
    : qualifier_(Veltrane::Symmetry::GetSymmetryQualifierString(table, qualifier, choice))
{
    group_.Format("%d", table);
}

CmdCellSpacegroup* CmdCellSpacegroup::Create(const char* text)
{
    detail::TextReader reader(text);
    CString group, qualifier;
    if (ShortWord(reader, group)) ShortWord(reader, qualifier);
    return new CmdCellSpacegroup(group, qualifier);
}

bool CmdCellSpacegroup::Do(Veltrane::ChemDoc* doc)
{
    Cell3d* cell = GetCell(detail::RootOf(doc));
    if (!cell) return false;
    if (const Veltrane::Symmetry* present = cell->GetSymmetry()) {
        CString setting;
        // The number is padded to three places and followed by two spaces and the name, so table
        // number 19 puts three spaces before its name. Only a group_ in exactly this form, with an
        // equal qualifier, counts as no change.
        setting.Format("%-3d  %s", present->GetTableNumber(), present->GetName().GetString());
        if (setting == group_ && present->QualifierString(true) == qualifier_) return false;
        // A trial load into a separate object turns up a bad group or qualifier while the cell is
        // still built.
        Veltrane::Symmetry scratch{Ostrel::ObjectId()};
        if (!scratch.LoadSpaceGroup(group_, qualifier_)) return false;
    }
    // A stored mode without a build would leave the cell unbuilt in its new group.
    if (!IsBuildMode(cell->GetBuildInfo().GetMode())) return false;
    // Once this succeeds the cell is unbuilt, and both ways out below call CellBuild. A return
    // added in between must do the same.
    if (!CmdCellTools::CellUnbuild(cell, doc)) return false;
    if (!cell->AttachSpaceGroup(group_, qualifier_)) {
        // Refused: the cell is built again in its former group and the run fails.
        CmdCellTools::CellBuild(cell, doc);
        return false;
    }
    if (Veltrane::SymmetryMap* map = cell->GetSymmetryMap()) map->MarkDirty(true);
    return CmdCellTools::CellBuild(cell, doc);
}

} // namespace Veltrane_Commands
