// Crystal cells built against gemmi: unit-cell matrices and space-group operators, the four
// builds and the zone on 1UBQ, special positions, and bad input.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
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

// gemmi's reading of 1UBQ's cell and group, and of a few more cells and groups
// (tests/data/crystal/gemmi_reference.py wrote the file).
struct GemmiOp {
    // Rotation rows times a column vector, in fractional coordinates: rot[i][j] is the share of
    // input axis j in output axis i. The platform's own matrices have the indices the other way
    // round, so comparisons with them swap i and j.
    double rot[3][3];
    double tran[3];
    Point3d Apply(const Point3d& f) const
    {
        const double v[3] = {f.x, f.y, f.z};
        double out[3];
        for (int i = 0; i < 3; ++i) out[i] = rot[i][0] * v[0] + rot[i][1] * v[1] + rot[i][2] * v[2] + tran[i];
        return {out[0], out[1], out[2]};
    }
};

// The reference is plain data filled once by Reference(). Its members turn Cartesian points into
// fractional ones, apply an operator and turn them back, without calling the platform's cell or
// symmetry code, so a mistake there cannot cancel itself out in a test.
struct GemmiReference {
    // The three lengths come first, then the three angles, the same order as OtherCell::values and
    // the arrays passed to SetGeometry.
    double cell[6];
    // orth takes fractional coordinates to Cartesian ones and frac goes the other way. Both
    // multiply column vectors, so orth[0][1] is what one step along b adds to x.
    double orth[3][3], frac[3][3];
    std::vector<GemmiOp> ops;
    struct OtherCell {
        double values[6], orth[3][3], frac[3][3];
    };
    std::vector<OtherCell> cells;
    struct Group {
        std::string name;
        int number;
        std::vector<GemmiOp> ops;
    };
    std::vector<Group> groups;
    // The two indices are stored as doubles beside the coordinates and cast back where they are
    // used. The atom index counts in the order of Crystal::asu.
    std::vector<std::array<double, 5>> images;   // op, atom index, x, y, z

    Point3d Frac(const Point3d& p) const
    {
        const double v[3] = {p.x, p.y, p.z};
        double out[3];
        for (int i = 0; i < 3; ++i) out[i] = frac[i][0] * v[0] + frac[i][1] * v[1] + frac[i][2] * v[2];
        return {out[0], out[1], out[2]};
    }
    Point3d Orth(const Point3d& f) const
    {
        const double v[3] = {f.x, f.y, f.z};
        double out[3];
        for (int i = 0; i < 3; ++i) out[i] = orth[i][0] * v[0] + orth[i][1] * v[1] + orth[i][2] * v[2];
        return {out[0], out[1], out[2]};
    }
    // gemmi's image of a Cartesian point under operator k.
    Point3d Image(int k, const Point3d& p) const { return Orth(ops[size_t(k)].Apply(Frac(p))); }
};

// Takes twelve numbers from the stream, the rotation row by row and then the translation. The
// stream is left just behind them, which lets a group_ops line hold several operators one after
// another.
GemmiOp ReadOp(std::istream& in)
{
    GemmiOp op;
    for (auto& row : op.rot)
        for (double& v : row) in >> v;
    for (double& v : op.tran) in >> v;
    return op;
}

const GemmiReference& Reference()
{
    // A function-local static, so the file is parsed on the first call and the later tests share
    // the same constant object.
    static const GemmiReference reference = [] {
        GemmiReference r;
        std::ifstream in(Fixtures::DataPath("crystal/1ubq_gemmi.txt"));
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream words(line);
            std::string key;
            words >> key;
            // The first word of a line decides how the rest is read. A line with a key that none
            // of the branches knows is skipped.
            if (key == "cell") {
                for (double& v : r.cell) words >> v;
            } else if (key == "orth" || key == "frac") {
                auto& m = key == "orth" ? r.orth : r.frac;
                for (auto& row : m)
                    for (double& v : row) words >> v;
            } else if (key == "op") {
                std::string triplet;
                // The operator's text form is read only to move past it; the twelve numbers that
                // ReadOp needs come after it.
                words >> triplet;
                r.ops.push_back(ReadOp(words));
            } else if (key == "cellmatrix") {
                GemmiReference::OtherCell c;
                for (double& v : c.values) words >> v;
                for (auto& row : c.orth)
                    for (double& v : row) words >> v;
                for (auto& row : c.frac)
                    for (double& v : row) words >> v;
                r.cells.push_back(c);
            } else if (key == "group_ops") {
                GemmiReference::Group g;
                int count = 0;
                words >> g.name >> g.number >> count;
                // Names are written with underscores because >> stops at a space. "P_1_21_1" is
                // read as one word and becomes "P 1 21 1", the form that LoadSpaceGroup is given.
                std::replace(g.name.begin(), g.name.end(), '_', ' ');
                for (int i = 0; i < count; ++i) g.ops.push_back(ReadOp(words));
                r.groups.push_back(g);
            } else if (key == "image") {
                std::array<double, 5> image;
                for (double& v : image) words >> v;
                r.images.push_back(image);
            }
        }
        return r;
    }();
    return reference;
}

double Dist(const Point3d& a, const Point3d& b)
{
    const Point3d d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

// A document holding 1UBQ inside its crystal cell.
struct Crystal {
    ChemDoc doc;
    Cell3d* cell = nullptr;
    // The atoms present before any build, in tree order. Tests use it for the expected counts and
    // as the numbering of parent atoms, so it must not be collected again after a build.
    std::vector<Atom*> asu;

    // The checks here are EXPECT because gtest's fatal ASSERT returns from the function and cannot
    // be used in a constructor. A failed import therefore does not stop the test by itself.
    Crystal()
    {
        MoleculeIO reader;
        EXPECT_TRUE(reader.ImportFile(&doc, CString(Fixtures::DataPath("1ubq.pdb").c_str()), nullptr));
        EXPECT_EQ(Fixtures::AddCrystalCells(doc), 1);
        cell = ModelCast<Cell3d>(doc.GetTreeRoot()->GetChild(0));
        // Taken while the cell holds no images yet, so the list is the asymmetric unit alone.
        asu = Fixtures::AtomsOf(cell);
    }
    // Walks the cell anew on each call, so the result follows the latest build. Pointers kept from
    // an earlier call must not be used after a rebuild, which replaces the images.
    std::vector<Atom*> Generated() const
    {
        std::vector<Atom*> out;
        for (Atom* atom : Fixtures::AtomsOf(cell))
            if (cell->IsGenerated(atom)) out.push_back(atom);
        return out;
    }
    // Gives asu.size(), one past the last valid index, for an atom that is not in the asymmetric
    // unit.
    int AsuIndex(const Atom* atom) const
    {
        return int(std::find(asu.begin(), asu.end(), atom) - asu.begin());
    }
};

// No two atoms of the cell closer than the tolerance (all pairs, small cells only).
double SmallestSeparation(const Cell3d* cell)
{
    // A cell with fewer than two atoms has no pair and gives 1e300, which passes any lower bound a
    // test sets.
    const std::vector<Atom*> atoms = Fixtures::AtomsOf(cell);
    double best = 1e300;
    for (size_t i = 0; i < atoms.size(); ++i)
        for (size_t j = i + 1; j < atoms.size(); ++j) best = std::min(best, Dist(atoms[i]->GetXYZ(), atoms[j]->GetXYZ()));
    return best;
}

// Goes through the document, as a command does in use, and passes on whether it succeeded. The
// tests read messages and counts from the command object afterwards.
bool Apply(Command& command, ChemDoc& doc) { return doc.ApplyCommand(command); }

} // namespace

// ---- The platform against gemmi ----

TEST(CrystalPlatform, CellMatricesAndOperatorsAreGemmis)
{
    const GemmiReference& ref = Reference();
    Crystal crystal;
    ASSERT_NE(crystal.cell, nullptr);
    double lengths[3], angles[3];
    crystal.cell->GetLengths(lengths);
    crystal.cell->GetAngles(angles);
    for (int i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(lengths[i], ref.cell[i]);
        EXPECT_DOUBLE_EQ(angles[i], ref.cell[i + 3]);
    }
    ASSERT_NE(crystal.cell->GetSymmetry(), nullptr);
    EXPECT_EQ(crystal.cell->GetSymmetry()->GetTableNumber(), 19);
    EXPECT_EQ(crystal.cell->GetSymmetry()->GetName(), "P212121");

    // Other cells: our row-vector matrices are gemmi's transposed.
    for (const auto& other : ref.cells) {
        Cell3d cell;
        // The six values are one array, so values + 3 points at the angles.
        ASSERT_TRUE(cell.SetGeometry(other.values, other.values + 3));
        Geometry::Matrix3x3 f2c, c2f;
        cell.GetFracToCart(f2c);
        cell.GetCartToFrac(c2f);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                // The indices are swapped for the transposition: f2c(1, 0) is compared with
                // orth[0][1], both being what the second fractional coordinate adds to x.
                EXPECT_NEAR(f2c(j, i), other.orth[i][j], 1e-12);
                EXPECT_NEAR(c2f(j, i), other.frac[i][j], 1e-12);
            }
    }

    // Groups: the same operators (translations modulo 1), centring included.
    std::vector<GemmiReference::Group> groups = ref.groups;
    // 1UBQ's own group joins the list with the operators from the "op" lines, so it goes through
    // the same comparison as the others.
    groups.push_back({"P 21 21 21", 19, ref.ops});
    for (const auto& group : groups) {
        Symmetry symmetry;
        ASSERT_TRUE(symmetry.LoadSpaceGroup(group.name.c_str(), "")) << group.name;
        EXPECT_EQ(symmetry.GetTableNumber(), group.number) << group.name;
        ASSERT_EQ(symmetry.GetNumOperators(), int(group.ops.size())) << group.name;
        // Marks the reference operators already paired. With equal counts and each one used once,
        // the match is one to one; without the marks a repeated operator on our side could hide a
        // missing one.
        std::vector<bool> matched(group.ops.size(), false);
        for (const SymmetryOperator& op : symmetry.GetOperators()) {
            bool found = false;
            for (size_t k = 0; k < group.ops.size() && !found; ++k) {
                if (matched[k]) continue;
                bool same = true;
                const double t[3] = {op.translation.x, op.translation.y, op.translation.z};
                for (int i = 0; i < 3 && same; ++i) {
                    for (int j = 0; j < 3; ++j) same = same && std::abs(op.rotation(j, i) - group.ops[k].rot[i][j]) < 1e-12;
                    const double d = t[i] - group.ops[k].tran[i];
                    // Only the distance of d from the nearest whole number counts. Translations of
                    // 0.5 and -0.5 give d = 1 and agree, while 0.75 and 0.25 give d = 0.5 and do
                    // not.
                    same = same && std::abs(d - std::round(d)) < 1e-12;
                }
                if (same) found = matched[k] = true;
            }
            EXPECT_TRUE(found) << group.name;
        }
    }
}

TEST(CrystalPlatform, SpaceGroupTextsAndRefusals)
{
    Symmetry symmetry;
    // A group may be given by number, by number and name together, or by name alone, with or
    // without spaces and in lower case.
    const char* accepted[] = {"19", "19   P212121", "P 21 21 21", "p212121", "1    P1", "P1"};
    for (const char* text : accepted) EXPECT_TRUE(symmetry.LoadSpaceGroup(text, "")) << text;
    EXPECT_TRUE(symmetry.LoadSpaceGroup("1    P1", "Origin-1 Choice: 1"));
    EXPECT_EQ(symmetry.QualifierString(true), "Origin-1 Choice: 1");
    EXPECT_TRUE(symmetry.LoadSpaceGroup("227", "Origin-2 Choice: 1"));
    EXPECT_EQ(symmetry.QualifierString(true), "Origin-2 Choice: 1");

    // Loads a known group first, so that the loop below can tell a refused text that leaves the
    // object alone from one that clears or half changes it.
    ASSERT_TRUE(symmetry.LoadSpaceGroup("P 21 21 21", ""));
    // The refusals cover an empty text, unknown symbols, the numbers 0 and 231 on either side of
    // the valid 1 to 230, a number that contradicts its name, one too large for a 32-bit int, and
    // a symbol with one axis too many.
    const char* refused[] = {"", "P 7", "Q 1", "231", "0", "19   P1", "99999999999", "P 21 21 21 21"};
    for (const char* text : refused) {
        EXPECT_FALSE(symmetry.LoadSpaceGroup(text, "")) << text;
        EXPECT_EQ(symmetry.GetTableNumber(), 19) << text;
    }
    // A good name does not rescue an unknown qualifier: both have to be recognised.
    EXPECT_FALSE(symmetry.LoadSpaceGroup("P 21 21 21", "Unique Axis q Choice: 9"));

    Cell3d cell;
    ASSERT_TRUE(cell.AttachSpaceGroup("P 1 21 1", ""));
    EXPECT_FALSE(cell.AttachSpaceGroup("P 99", ""));
    // P 1 21 1 is number 4. The refused attach before this must leave the cell with the group it
    // had.
    EXPECT_EQ(cell.GetSymmetry()->GetTableNumber(), 4);
}

TEST(CrystalPlatform, GeometryThatMakesNoCellIsRefused)
{
    Cell3d cell;
    const double lengths[3] = {5.0, 6.0, 7.0}, angles[3] = {80.0, 85.0, 95.0};
    // A valid triclinic cell is the starting point; its values are what must still be there after
    // each refusal below.
    ASSERT_TRUE(cell.SetGeometry(lengths, angles));
    const double nan = std::nan("");
    // Besides zero, negative, NaN and very large lengths, these are angles that enclose no volume.
    // For 120, 120, 120 the squared volume factor 1 - 3(0.25) + 2(-0.125) is exactly 0, a flat
    // cell. For 30, 40, 100 it is negative, because 100 is more than 30 + 40 and the three axes
    // cannot meet.
    const std::array<std::array<double, 6>, 8> bad = {{{0, 6, 7, 90, 90, 90},
                                                        {-5, 6, 7, 90, 90, 90},
                                                        {5, 6, nan, 90, 90, 90},
                                                        {5, 6, 1e7, 90, 90, 90},
                                                        {5, 6, 7, 120, 120, 120},
                                                        {5, 6, 7, 0, 90, 90},
                                                        {5, 6, 7, 180, 90, 90},
                                                        {5, 6, 7, 30, 40, 100}}};
    for (const auto& values : bad) {
        EXPECT_FALSE(cell.SetGeometry(values.data(), values.data() + 3)) << values[0] << ' ' << values[3];
        // Looks at the first length and, below, the last angle, so a refusal that had already
        // stored part of the new values would show.
        EXPECT_DOUBLE_EQ(cell.GetA(), 5.0);
        double a[3];
        cell.GetAngles(a);
        EXPECT_DOUBLE_EQ(a[2], 95.0);
    }
}

// ---- Builds on 1UBQ against gemmi's operators ----

TEST(CellBuilds, OriginalBuildPlacesEveryImageWhereGemmisOperatorsDo)
{
    const GemmiReference& ref = Reference();
    Crystal crystal;
    // The reference's own images of the first atoms check the arithmetic of this test.
    for (const auto& image : ref.images) {
        // If this fails, the reading of the file or the helpers above are at fault and not the
        // build, which has not run yet.
        const Point3d p = ref.Image(int(image[0]), crystal.asu[size_t(image[1])]->GetXYZ());
        EXPECT_LT(Dist(p, Point3d(image[2], image[3], image[4])), 1e-9);
    }

    // Braces are needed: with round brackets the compiler would take the line as the declaration
    // of a function named build.
    CmdCellBuildOriginal build{CmdCellBuildParameters()};
    ASSERT_TRUE(Apply(build, crystal.doc));
    const std::vector<Atom*> generated = crystal.Generated();
    // P212121 has four operators. The images under the identity fall on the asymmetric unit's own
    // atoms and are not made again, so three copies are generated and the cell holds four in all.
    EXPECT_EQ(Fixtures::AtomsOf(crystal.cell).size(), 4 * crystal.asu.size());
    ASSERT_EQ(generated.size(), 3 * crystal.asu.size());
    std::map<int, int> perOperator;
    for (Atom* atom : generated) {
        const SymmetryImage* image = crystal.cell->FindImage(atom);
        ASSERT_NE(image, nullptr);
        Atom* parent = crystal.cell->GetSymmetryParent(atom);
        ASSERT_NE(parent, nullptr);
        EXPECT_EQ(parent->GetLabel(), atom->GetLabel());
        // The bitwise OR is zero only when all three shifts are zero. This build does not move
        // images into the cell, which is why the next check can use Image() without adding a
        // shift.
        EXPECT_EQ(image->shift[0] | image->shift[1] | image->shift[2], 0);
        EXPECT_LT(Dist(atom->GetXYZ(), ref.Image(image->op, parent->GetXYZ())), 1e-4);
        ++perOperator[image->op];
    }
    // Three distinct operators with a full set of atoms each. Together with the count above, this
    // rules out one operator being built twice in place of another.
    EXPECT_EQ(perOperator.size(), 3u);
    for (const auto& [op, count] : perOperator) EXPECT_EQ(count, int(crystal.asu.size())) << op;
}

TEST(CellBuilds, OneCellBuildMakesFourCopiesEachAtALatticeShiftOfGemmisImage)
{
    const GemmiReference& ref = Reference();
    Crystal crystal;
    CmdCellBuildOneCell build{CmdCellBuildParameters()};
    ASSERT_TRUE(Apply(build, crystal.doc));
    EXPECT_EQ(Fixtures::AtomsOf(crystal.cell).size(), 4 * crystal.asu.size());
    // Keyed by the direct child of the cell that an atom hangs under, which is the root of one
    // copy of the molecule.
    std::map<TreeNode*, std::array<int, 3>> shiftOf;
    for (Atom* atom : crystal.Generated()) {
        const SymmetryImage* image = crystal.cell->FindImage(atom);
        Atom* parent = crystal.cell->GetSymmetryParent(atom);
        ASSERT_TRUE(image && parent);
        const Point3d f = ref.ops[size_t(image->op)].Apply(ref.Frac(parent->GetXYZ()));
        // The shift is added while the point is still fractional, where a lattice translation is a
        // whole number along each axis; added after Orth it would be a length in angstroms.
        const Point3d expected = ref.Orth(f + Point3d(image->shift[0], image->shift[1], image->shift[2]));
        EXPECT_LT(Dist(atom->GetXYZ(), expected), 1e-4);
        // One shift for the whole copy of the molecule.
        TreeNode* top = atom;
        while (top->GetParent() != crystal.cell) top = top->GetParent();
        const std::array<int, 3> shift = {image->shift[0], image->shift[1], image->shift[2]};
        // emplace keeps the entry that is already there, so the first atom of a copy sets the
        // shift and each later atom is compared with it.
        auto [it, inserted] = shiftOf.emplace(top, shift);
        EXPECT_EQ(it->second, shift);
    }
    EXPECT_EQ(shiftOf.size(), 3u);
    // The centre of every copy lies in the unit cell.
    for (const auto& [top, shift] : shiftOf) {
        // The sum relies on a default Point3d being the origin.
        Point3d sum;
        int n = 0;
        for (Atom* atom : Fixtures::AtomsOf(top)) {
            sum = sum + ref.Frac(atom->GetXYZ());
            ++n;
        }
        // An unweighted mean of the fractional coordinates. The conversion is linear, so this is
        // the same point as the converted Cartesian centre.
        const Point3d c = sum / n;
        // The interval is half open: a centre at exactly 1 belongs to the next cell and should
        // have been shifted by one more.
        for (double v : {c.x, c.y, c.z}) {
            EXPECT_GE(v, 0.0);
            EXPECT_LT(v, 1.0);
        }
    }
    // Bonds are copied with the atoms.
    EXPECT_EQ(Fixtures::BondsOf(crystal.cell).size(), 4 * Fixtures::BondsOf(crystal.asu.front()->GetParent()->GetParent()->GetParent()).size());
}

TEST(CellBuilds, TiledBuildsAreLinearAndRebuildReplacesTheImages)
{
    Crystal crystal;
    const size_t n = crystal.asu.size();
    CmdCellBuildOriginal tiled{CmdCellBuildParameters("2 1 3")};
    ASSERT_TRUE(Apply(tiled, crystal.doc));
    // The text gives 2 x 1 x 3 = 6 cells with four operators each, so 24 times the asymmetric
    // unit, with its own atoms counted in.
    EXPECT_EQ(Fixtures::AtomsOf(crystal.cell).size(), 4 * 6 * n);
    CmdCellBuildAsymmetricUnit reset{CmdCellBuildParameters()};
    ASSERT_TRUE(Apply(reset, crystal.doc));
    // Compares pointers in order, not just counts: removing the images must leave the very same
    // atom objects in the same sequence.
    EXPECT_EQ(Fixtures::AtomsOf(crystal.cell), crystal.asu);
    EXPECT_EQ(crystal.cell->GetNumGeneratedAtoms(), 0);
}

TEST(CellBuilds, DefaultBuildMovesEachFragmentIntoTheCell)
{
    const GemmiReference& ref = Reference();
    Crystal crystal;
    CmdCellBuildDefault build{CmdCellBuildParameters()};
    ASSERT_TRUE(Apply(build, crystal.doc));
    // Every bonded fragment of a copy (the protein, each water) has its centre in the cell.
    for (Atom* atom : crystal.Generated()) {
        // Looks at unbonded oxygens, the waters, only. Such a fragment is a single atom, so its
        // position is its centre; atoms of the protein are bonded and are passed over because one
        // of them may lie outside the cell while the centre is inside.
        if (atom->GetNumBonds() > 0 || atom->GetElementSymbol() != "O") continue;
        const Point3d f = ref.Frac(atom->GetXYZ());
        for (double v : {f.x, f.y, f.z}) {
            // The small slack allows for rounding at the cell face. A coordinate a hair below a
            // whole number counts as lying on it, so an atom may end up at about -5e-10 instead of
            // just under 1.
            EXPECT_GE(v, -1e-9);
            EXPECT_LT(v, 1.0);
        }
    }
    // 0.001 is the tolerance used when the parameters name none, so no two atoms may be left
    // closer than that.
    EXPECT_GE(SmallestSeparation(crystal.cell), 0.001);
}

// ---- Special positions ----

TEST(CellBuilds, SpecialPositionsAreBuiltOnce)
{
    for (const char* mode : {"Original", "OneCell", "Default"}) {
        ChemDoc doc;
        Cell3d* cell = Fixtures::AddSpecialPositionCell(doc);
        // The caller owns the builder, hence the unique_ptr. It runs here without a command and
        // without SetParameters, on its default range and tolerance.
        std::unique_ptr<CellBuilder> builder(cell->GetCellBuilder(mode));
        ASSERT_TRUE(builder->Build()) << mode;
        const std::vector<Atom*> atoms = Fixtures::AtomsOf(cell);
        // The inversion centre holds one sodium; chlorine has its inverse image.
        int sodium = 0;
        // The comparison adds 1 for a sodium and 0 for any other element.
        for (Atom* atom : atoms) sodium += atom->GetElementSymbol() == "Na";
        // The one-cell build moves the inverted molecule as a whole into the cell, which puts its
        // sodium on the lattice point (1, 1, 1), a place of its own.
        const bool whole = std::string(mode) == "OneCell";
        // In the one-cell build the inverted molecule's centre is negative along each axis, its
        // floor is -1 and the whole molecule moves by +1. The sodium goes from 0 to 1 with it and
        // no longer meets the original.
        EXPECT_EQ(sodium, whole ? 2 : 1) << mode;
        // Three atoms are the sodium, the chlorine and the chlorine's inverse; the fourth is the
        // shifted sodium of the one-cell build.
        EXPECT_EQ(atoms.size(), whole ? 4u : 3u) << mode;
        EXPECT_GE(SmallestSeparation(cell), 0.001) << mode;
    }
}

TEST(CellBuilds, ToleranceMergesAtomsCloserThanIt)
{
    ChemDoc doc;
    Cell3d* cell = Fixtures::AddSpecialPositionCell(doc);
    // A second atom 0.2 A off the inversion centre: its image is 0.4 A away.
    auto* near = new Atom3d(cell->GetChild(0), CString("O"));
    near->SetXYZ(Point3d(0.2, 0.0, 0.0));
    std::unique_ptr<CellBuilder> builder(cell->GetCellBuilder("Original"));
    // The record comes filled in, so only the tolerance has to be changed and the range stays that
    // of a single cell. It has to be handed back with SetParameters before Build to have an
    // effect.
    std::unique_ptr<CellBuildParameters> record(builder->CreateParameters());
    record->cutoff = 0.5;
    builder->SetParameters(record.get());
    ASSERT_TRUE(builder->Build());
    EXPECT_EQ(Fixtures::AtomsOf(cell).size(), 4u);   // Na, Cl, O and Cl's image; O's image merged
    // The oxygen and the sodium are 0.2 A apart, less than the tolerance of 0.5, yet both stay.
    // Atoms of the asymmetric unit are not merged with each other; only images are dropped.
    EXPECT_GE(SmallestSeparation(cell), 0.2 - 1e-12);
}

namespace {

// The merging rule by brute force: images in build order (lattice z, y, x, then operator), each
// atom of an image made unless an atom already in the cell (the asymmetric unit's or one made by
// an earlier image) lies within the tolerance. Single-atom fragments: "Default" moves each atom's
// image into the cell, "OneCell" the whole molecule by the centre of its image.
struct SpecialCase {
    // One cell for the brute-force comparison: a group symbol, the lengths followed by the angles,
    // and the atoms in fractional coordinates.
    const char* group;
    double cell[6];
    std::vector<Point3d> fractional;
};

// range holds the lowest x, y, z and then the upper x, y, z, which are not included. The result
// names each atom made by operator, shift and atom index, sorted. Operators and conversions are
// the platform's own, since other tests compare those with gemmi; what is checked here is the
// merging and the choice of shifts.
std::vector<std::array<int, 5>> ReferenceBuild(const Cell3d& cell, const std::vector<Point3d>& asu, const char* mode,
                                               const int range[6], double tolerance)
{
    const std::vector<SymmetryOperator>& ops = cell.GetSymmetry()->GetOperators();
    // Starting from the asymmetric unit is what stops the identity at zero shift from making a
    // second copy of each atom.
    std::vector<Point3d> placed = asu;
    // The columns must stay in the same order as those the test collects from the built cell,
    // because the two lists are compared whole.
    std::vector<std::array<int, 5>> made;   // op, shift x y z, atom
    const std::string m(mode);
    for (int z = range[2]; z < range[5]; ++z)
        for (int y = range[1]; y < range[4]; ++y)
            for (int x = range[0]; x < range[3]; ++x)
                for (size_t k = 0; k < ops.size(); ++k) {
                    std::vector<Point3d> image, shift;
                    Point3d centre;
                    for (const Point3d& p : asu) {
                        image.push_back(ops[k].Apply(cell.ToFractional(p)));
                        centre = centre + image.back();
                    }
                    // The mean of the images of all atoms, still fractional, is the point that
                    // decides where a whole molecule goes.
                    centre = centre / double(asu.size());
                    for (const Point3d& f : image) {
                        const Point3d c = m == "Default" ? f : centre;
                        // Subtracting the floor brings the deciding point into the range 0 to 1:
                        // -0.3 has floor -1 and moves by +1, while 1.2 moves by -1. The added 1e-9
                        // lets a value like -1e-12, which rounding makes out of 0, count as 0 and
                        // not be sent a whole cell away.
                        const Point3d into = m == "Original" ? Point3d() : Point3d(-std::floor(c.x + 1e-9), -std::floor(c.y + 1e-9), -std::floor(c.z + 1e-9));
                        // One shift is kept for each atom. In "OneCell" mode they are all equal
                        // because they come from the same centre; in "Default" mode atoms of one
                        // image may differ.
                        shift.push_back(Point3d(x, y, z) + into);
                    }
                    // Atoms of the image in progress are held back until it is complete, so they
                    // are tested against earlier images and the asymmetric unit but not against
                    // each other. Adding them to placed at once would drop atoms of a molecule
                    // whose own atoms are closer than the tolerance.
                    std::vector<Point3d> kept;
                    for (size_t i = 0; i < asu.size(); ++i) {
                        const Point3d p = cell.ToCartesian(image[i] + shift[i]);
                        bool occupied = false;
                        for (const Point3d& q : placed) {
                            const Point3d d = q - p;
                            // The limit is inclusive, so even with a tolerance of 0 an image that
                            // falls exactly on an atom is merged. Squares are compared, which
                            // needs no root.
                            occupied = occupied || d.x * d.x + d.y * d.y + d.z * d.z <= tolerance * tolerance;
                        }
                        if (occupied) continue;
                        kept.push_back(p);
                        // The shifts are whole numbers held in doubles; rounding instead of
                        // truncating keeps them whole after the additions.
                        made.push_back({int(k), int(std::lround(shift[i].x)), int(std::lround(shift[i].y)), int(std::lround(shift[i].z)), int(i)});
                    }
                    placed.insert(placed.end(), kept.begin(), kept.end());
                }
    std::sort(made.begin(), made.end());
    return made;
}

} // namespace

TEST(CellBuilds, SpecialPositionsMergeAsABruteForceSearchDoes)
{
    // Atoms on special positions, beside them (0.02 A off: merged above that tolerance) and in
    // general positions; triclinic, hexagonal, rhombohedral and cubic cells, and a small cell
    // that the larger tolerances reach across.
    const std::vector<SpecialCase> cases = {
        {"P -1", {6, 7, 8, 80, 95, 105}, {{0, 0, 0}, {0.5, 0.5, 0}, {0.5, 0.0025, 0.5}, {0.13, 0.27, 0.41}}},
        {"P 6/m m m", {9, 9, 7, 90, 90, 120}, {{0, 0, 0}, {1.0 / 3, 2.0 / 3, 0.5}, {0.21, 0, 0}, {0.17, 0.34, 0}, {0.1, 0.3, 0.0029}, {0.12, 0.31, 0.27}}},
        {"R -3:H", {10, 10, 12, 90, 90, 120}, {{0, 0, 0.2}, {0, 0, 0.5}, {0.002, 0, 0}, {0.3, 0.1, 0.05}}},
        {"F m -3 m", {8, 8, 8, 90, 90, 90}, {{0, 0, 0}, {0.25, 0.25, 0.25}, {0.1, 0.1, 0.1}, {0.2, 0.0025, 0}, {0.11, 0.23, 0.37}}},
        {"P 4/m m m", {3, 3, 4, 90, 90, 90}, {{0, 0, 0}, {0.5, 0.5, 0.3}, {0.2, 0.1, 0.25}}},
    };
    // The upper bounds are excluded: x takes -1 and 0, y takes 0 and 1, z only 0, which makes four
    // cells. The bounds differ from axis to axis, so mixing up two axes or a lower and an upper
    // bound would change the result.
    const int range[6] = {-1, 0, 0, 1, 2, 1};
    for (const SpecialCase& c : cases)
        for (const char* mode : {"Original", "OneCell", "Default"})
            for (double tolerance : {0.0, 0.001, 0.05, 0.6, 1.3, 2.5}) {
                // A fresh document for each combination, so no images from another mode or
                // tolerance can be in the way.
                ChemDoc doc;
                auto* cell = new Cell3d(doc.GetTreeRoot());
                const double lengths[3] = {c.cell[0], c.cell[1], c.cell[2]}, angles[3] = {c.cell[3], c.cell[4], c.cell[5]};
                // The geometry has to be in place before the atoms are, because ToCartesian below
                // uses it.
                ASSERT_TRUE(cell->SetGeometry(lengths, angles)) << c.group;
                ASSERT_TRUE(cell->AttachSpaceGroup(c.group, "")) << c.group;
                auto* molecule = new Molecule(cell);
                for (const Point3d& f : c.fractional) (new Atom3d(molecule, CString("C")))->SetXYZ(cell->ToCartesian(f));
                // Collected before the build. positions has the same order, so the index found
                // later means the same atom as the index in ReferenceBuild.
                const std::vector<Atom*> asu = Fixtures::AtomsOf(cell);
                std::vector<Point3d> positions;
                for (Atom* atom : asu) positions.push_back(atom->GetXYZ());
                std::unique_ptr<CellBuilder> builder(cell->GetCellBuilder(mode));
                std::unique_ptr<CellBuildParameters> record(builder->CreateParameters());
                record->cutoff = tolerance;
                record->minX = range[0], record->minY = range[1], record->minZ = range[2];
                record->maxX = range[3], record->maxY = range[4], record->maxZ = range[5];
                builder->SetParameters(record.get());
                ASSERT_TRUE(builder->Build());
                std::vector<std::array<int, 5>> built;
                for (Atom* atom : Fixtures::AtomsOf(cell)) {
                    // Atoms of the asymmetric unit have no image record. They are left out here
                    // just as ReferenceBuild lists only the atoms it makes.
                    const SymmetryImage* image = cell->FindImage(atom);
                    if (!image) continue;
                    const int index = int(std::find(asu.begin(), asu.end(), cell->GetSymmetryParent(atom)) - asu.begin());
                    built.push_back({image->op, image->shift[0], image->shift[1], image->shift[2], index});
                }
                std::sort(built.begin(), built.end());
                // Comparing operators, shifts and parents, and not only counts, also fixes which
                // of several coinciding images is the one kept: the first in build order.
                EXPECT_EQ(built, ReferenceBuild(*cell, positions, mode, range, tolerance)) << c.group << " " << mode << " " << tolerance;
            }
}

TEST(CellBuilds, ComputedBondsJoinImagesAcrossTheCell)
{
    // A carbon chain along a: one atom per 1.5 A cell, three cells built.
    ChemDoc doc;
    auto* cell = new Cell3d(doc.GetTreeRoot());
    // The a axis is as long as a carbon-carbon bond, so neighbouring cells are within bonding
    // distance, while b and c at 10 A are far too long for it.
    const double lengths[3] = {1.5, 10.0, 10.0}, angles[3] = {90.0, 90.0, 90.0};
    ASSERT_TRUE(cell->SetGeometry(lengths, angles));
    auto* molecule = new Molecule(cell);
    new Atom3d(molecule, CString("C"));
    // The words are the number of cells along a, b and c, the tolerance, and whether to compute
    // bonds between the atoms.
    CmdCellBuildOriginal build{CmdCellBuildParameters("3 1 1 0.001 true")};
    ASSERT_TRUE(Apply(build, doc));
    EXPECT_EQ(Fixtures::AtomsOf(cell).size(), 3u);
    // Three atoms in a row have two neighbouring pairs. The ends are 3.0 A apart and stay
    // unjoined.
    EXPECT_EQ(Fixtures::BondsOf(cell).size(), 2u);
    // The same build without the fifth word. It replaces the earlier images, and the computed
    // bonds have to go with them.
    CmdCellBuildOriginal without{CmdCellBuildParameters("3 1 1")};
    ASSERT_TRUE(Apply(without, doc));
    EXPECT_EQ(Fixtures::BondsOf(cell).size(), 0u);
}

// ---- Zone ----

TEST(ZoneDisplay, ZoneAroundOneResidueIsExactlyTheImagesWithinTheRadius)
{
    const GemmiReference& ref = Reference();
    Crystal crystal;
    Residue* residue = nullptr;
    // Counts residues in tree order to pick the thirtieth.
    int seen = 0;
    for (Residue* r : Descendants<Residue>(crystal.cell))
        if (++seen == 30) residue = r;
    ASSERT_NE(residue, nullptr);
    residue->Select(true);
    std::vector<Point3d> centres;
    // The zone should be measured from each selected atom, so the centres are all the atoms of the
    // residue and not its middle.
    for (Atom* atom : Fixtures::AtomsOf(residue)) centres.push_back(atom->GetXYZ());

    // Brute force over the operators and lattice points near the cell.
    const double radius = 8.0;
    // The parent index is kept with the position, so a built atom must be at the right place and
    // also be an image of the right atom.
    std::vector<std::pair<int, Point3d>> expected;   // ASU atom index, position
    // Four operators at 7 x 7 x 7 lattice points give 1372 images of the asymmetric unit. The span
    // of three cells either way has to cover the zone; a much larger radius would need wider
    // loops.
    for (size_t k = 0; k < ref.ops.size(); ++k)
        for (int x = -3; x <= 3; ++x)
            for (int y = -3; y <= 3; ++y)
                for (int z = -3; z <= 3; ++z)
                    for (size_t i = 0; i < crystal.asu.size(); ++i) {
                        const Point3d f = ref.ops[k].Apply(ref.Frac(crystal.asu[i]->GetXYZ())) + Point3d(x, y, z);
                        const Point3d p = ref.Orth(f);
                        double nearest = 1e300;
                        for (const Point3d& c : centres) nearest = std::min(nearest, Dist(p, c));
                        // An image exactly at the radius is kept.
                        if (nearest > radius) continue;
                        // Drops an image that falls on its own parent, which is what the identity
                        // without a shift gives. Those atoms are in the cell already and are not
                        // generated.
                        if (Dist(p, crystal.asu[i]->GetXYZ()) <= 0.001) continue;   // the unit itself
                        expected.emplace_back(int(i), p);
                    }
    // Guards against a comparison of two empty lists, which would pass without testing anything.
    ASSERT_FALSE(expected.empty());

    CmdCellBuildZoneDisplay zone(radius, false);
    ASSERT_TRUE(zone.IsSuitable(&crystal.doc));
    ASSERT_TRUE(Apply(zone, crystal.doc)) << zone.GetErrorMessage();
    EXPECT_EQ(zone.GetCenterCount(), int(centres.size()));
    const std::vector<Atom*> generated = crystal.Generated();
    // Equal counts, together with the one-to-one matching below, mean that nothing is missing and
    // nothing is extra.
    ASSERT_EQ(generated.size(), expected.size());
    std::vector<bool> used(expected.size(), false);
    for (Atom* atom : generated) {
        const int parent = crystal.AsuIndex(crystal.cell->GetSymmetryParent(atom));
        bool found = false;
        for (size_t e = 0; e < expected.size() && !found; ++e)
            if (!used[e] && expected[e].first == parent && Dist(expected[e].second, atom->GetXYZ()) < 1e-4)
                found = used[e] = true;
        EXPECT_TRUE(found) << atom->GetLabel();
    }
    // The point count covers the atoms of the asymmetric unit as well as the generated ones.
    EXPECT_EQ(zone.GetPointCount(), int(crystal.asu.size() + expected.size()));
    EXPECT_EQ(zone.GetResultString("|"), "Results of Cell Build Zone Display Command|Radius = 8.000000|Center Count = " +
                                             CString(std::to_string(centres.size()).c_str()) + "|Point Count = " +
                                             CString(std::to_string(zone.GetPointCount()).c_str()) + "|Done");
}

TEST(ZoneDisplay, WholeResiduesAreBuiltWithTheResiduesOption)
{
    Crystal crystal;
    int seen = 0;
    for (Residue* r : Descendants<Residue>(crystal.cell))
        if (++seen == 30) r->Select(true);
    CmdCellBuildZoneDisplay plain(14.0, false), whole(14.0, true);
    ASSERT_TRUE(Apply(plain, crystal.doc));
    // The count has to be taken before the second command runs, since that one replaces these
    // images.
    const size_t plainCount = crystal.Generated().size();
    ASSERT_TRUE(Apply(whole, crystal.doc));
    // Strictly more: a sphere of 14 A cuts through some residues, and completing them must add
    // atoms.
    EXPECT_GT(crystal.Generated().size(), plainCount);
    // Every generated residue holds as many atoms as its parent residue.
    for (Residue* residue : Descendants<Residue>(crystal.cell)) {
        const std::vector<Atom*> atoms = Fixtures::AtomsOf(residue);
        // Skips residues without atoms and those of the asymmetric unit. The first atom is enough
        // to tell, and its parent atom leads to the residue to compare with.
        if (atoms.empty() || !crystal.cell->IsGenerated(atoms[0])) continue;
        Atom* parent = crystal.cell->GetSymmetryParent(atoms[0]);
        EXPECT_EQ(atoms.size(), Fixtures::AtomsOf(parent->GetParent()).size()) << residue->GetLabel();
    }
}

TEST(ZoneDisplay, GivenCentresBuildEveryCellAndSelectionFindsTheInnermostCell)
{
    ChemDoc doc;
    Cell3d* first = Fixtures::AddSpecialPositionCell(doc);
    Cell3d* second = Fixtures::AddSpecialPositionCell(doc);
    Common::LegacyArray<Point3d> centres;
    // With centres given there is no need for a selection, and both cells are built around the
    // same point.
    centres.Add(Point3d(0.0, 0.0, 0.0));
    CmdCellBuildZoneDisplay given(centres, 4.0, false);
    ASSERT_TRUE(Apply(given, doc));
    EXPECT_EQ(given.GetCenterCount(), 1);
    EXPECT_GT(first->GetNumGeneratedAtoms(), 0);
    EXPECT_GT(second->GetNumGeneratedAtoms(), 0);

    // Selected atoms only in the second cell: the first is left as it is.
    CmdCellBuildAsymmetricUnit reset{CmdCellBuildParameters()};
    // Nothing is selected at this point, so the reset reaches both cells. Without it the first
    // cell would still hold images from the zone above and the zero count below would fail.
    ASSERT_TRUE(Apply(reset, doc));
    Fixtures::AtomsOf(second)[0]->Select(true);
    Fixtures::AtomsOf(second)[1]->Select(true);
    CmdCellBuildZoneDisplay selected(5.0, false);
    ASSERT_TRUE(Apply(selected, doc));
    // Each of the two selected atoms is a centre.
    EXPECT_EQ(selected.GetCenterCount(), 2);
    EXPECT_EQ(first->GetNumGeneratedAtoms(), 0);
    EXPECT_GT(second->GetNumGeneratedAtoms(), 0);
}

TEST(ZoneDisplay, FailuresAndTheirMessages)
{
    struct Case {
        double radius;
        int setup;   // 0 a cell with a selected atom, 1 no cell, 2 an empty cell and nothing selected
        const char* message;
    };
    const Case cases[] = {
        {-1.0, 0, "Radius is negative. The command is ignored."},
        {std::nan(""), 0, "Radius is not a finite number. The command is ignored."},
        {5.0, 1, "No cell object available"},
        {5.0, 2, "No geometric objects selected or available"},
    };
    for (const Case& c : cases) {
        ChemDoc doc;
        if (c.setup == 0) Fixtures::AtomsOf(Fixtures::AddSpecialPositionCell(doc))[0]->Select(true);
        if (c.setup == 1) Fixtures::AddWater(doc)->Select(true);
        if (c.setup == 2) {
            new Cell3d(doc.GetTreeRoot());
            Fixtures::AddWater(doc);
        }
        // The document is written out as text before the command and compared afterwards, so a
        // failure that changed something on the way would show.
        const std::string before = Fixtures::DescribeDocument(doc);
        CmdCellBuildZoneDisplay zone(c.radius, false);
        EXPECT_FALSE(Apply(zone, doc)) << c.message;
        EXPECT_EQ(zone.GetErrorMessage(), c.message);
        EXPECT_EQ(Fixtures::DescribeDocument(doc), before) << c.message;
    }
    // A selection outside every cell.
    ChemDoc doc;
    Fixtures::AddSpecialPositionCell(doc);
    // A cell exists and something is selected, but the selected atom has no cell above it. This
    // has its own message, different from having no cell and from having nothing selected.
    Fixtures::AddWater(doc)->Select(true);
    CmdCellBuildZoneDisplay zone(5.0, false);
    EXPECT_FALSE(zone.IsSuitable(&doc));
    EXPECT_FALSE(Apply(zone, doc));
    EXPECT_EQ(zone.GetErrorMessage(), "No geometric object inside a cell selected");

    // The radius must come first: "residues" alone is not a number, so the default of 10 stands
    // and the word is not taken as the option. The option is recognised in upper case too. 1e309
    // is beyond the largest double, so the radius falls back to 10 while the second word still
    // counts.
    for (const auto& [text, radius, residues] :
         std::vector<std::tuple<const char*, double, bool>>{{"residues", 10.0, false}, {"5 RESIDUES", 5.0, true},
                                                            {"", 10.0, false}, {"1e309 residues", 10.0, true}}) {
        std::unique_ptr<CmdCellBuildZoneDisplay> made(CmdCellBuildZoneDisplay::Create(text));
        EXPECT_EQ(made->GetRadius(), radius) << text;
        EXPECT_EQ(made->GetResidues(), residues) << text;
    }
}

TEST(ZoneDisplay, AHugeRadiusFailsAndLeavesTheCell)
{
    Crystal crystal;
    crystal.asu[0]->Select(true);
    const std::string before = Fixtures::DescribeDocument(crystal.doc);
    // A million angstroms would mean an enormous number of cells to search, so the command has to
    // give up with a message before it touches the document.
    CmdCellBuildZoneDisplay zone(1e6, false);
    EXPECT_FALSE(Apply(zone, crystal.doc));
    EXPECT_EQ(zone.GetErrorMessage(), "The zone radius reaches too many lattice points");
    EXPECT_EQ(Fixtures::DescribeDocument(crystal.doc), before);
}

// ---- Build commands ----

TEST(CellBuildCommands, ParametersGrammar)
{
    struct Case {
        const char* text;
        // Lower x, y, z, then upper x, y, z, in the order GetLatticeOffsets returns them.
        std::array<int, 6> range;
        double cutoff;
        bool bonds;
    };
    // The text sets only upper bounds and the lower ones stay 0. Reading stops at the first word
    // that does not fit: in "3 2 0.01" the third word is no integer, so z stays 1 and 0.01 is not
    // taken as the tolerance; in the last row 1e309 overflows, so the "true" behind it is not
    // read. Negative and zero bounds are accepted here, and an empty range is refused only when
    // the build runs.
    const Case cases[] = {
        {nullptr, {0, 0, 0, 1, 1, 1}, 0.001, false},
        {"", {0, 0, 0, 1, 1, 1}, 0.001, false},
        {"abc 4", {0, 0, 0, 1, 1, 1}, 0.001, false},
        {"4", {0, 0, 0, 4, 1, 1}, 0.001, false},
        {"4 5", {0, 0, 0, 4, 5, 1}, 0.001, false},
        {"4 5 6 0.2 TRUE", {0, 0, 0, 4, 5, 6}, 0.2, true},
        {"4 5 6 0.2 maybe", {0, 0, 0, 4, 5, 6}, 0.2, false},
        {"3 2 0.01", {0, 0, 0, 3, 2, 1}, 0.001, false},
        {"-1 0 0", {0, 0, 0, -1, 0, 0}, 0.001, false},
        {"2 2 2 1e309 true", {0, 0, 0, 2, 2, 2}, 0.001, false},
    };
    for (const Case& c : cases) {
        const CmdCellBuildParameters p(c.text);
        std::array<int, 6> range;
        p.GetLatticeOffsets(range[0], range[1], range[2], range[3], range[4], range[5]);
        double cutoff;
        bool bonds;
        p.GetCutoff(cutoff);
        p.GetComputeBonds(bonds);
        EXPECT_EQ(range, c.range) << (c.text ? c.text : "null");
        EXPECT_DOUBLE_EQ(cutoff, c.cutoff) << (c.text ? c.text : "null");
        EXPECT_EQ(bonds, c.bonds) << (c.text ? c.text : "null");
    }
    // A parse that reads an integer resets what was set before.
    CmdCellBuildParameters set;
    // Sets all the values away from their defaults, so that any the next parse fails to reset
    // would be seen.
    set.SetParameters(1, 2, 3, 4, 5, 6, 0.3, true);
    set.Parse("7");
    std::array<int, 6> range;
    set.GetLatticeOffsets(range[0], range[1], range[2], range[3], range[4], range[5]);
    // The round brackets keep the preprocessor from splitting the macro argument at the commas
    // inside the braces.
    EXPECT_EQ(range, (std::array<int, 6>{0, 0, 0, 7, 1, 1}));
    set.Parse("none");
    set.GetLatticeOffsets(range[0], range[1], range[2], range[3], range[4], range[5]);
    // "none" holds no integer, so the 7 from the parse before it stays.
    EXPECT_EQ(range[3], 7);

    CString message;
    CmdCellBuild::AddToErrorMessage(message, "one");
    EXPECT_EQ(message, "one");
    CmdCellBuild::AddToErrorMessage(message, CString("two"));
    // The line break goes between two texts only; the first text above was added without one.
    EXPECT_EQ(message, "one\r\ntwo");
}

TEST(CellBuildCommands, CellChoiceAndMessages)
{
    ChemDoc doc;
    CmdCellBuildOneCell build{CmdCellBuildParameters()};
    EXPECT_FALSE(build.IsSuitable(&doc));
    EXPECT_FALSE(Apply(build, doc));
    EXPECT_EQ(build.GetErrorMessage(), "No cell selected or available");
    // A null separator joins the parts with nothing between them. The ranges print the stored
    // bounds, so [0,1] stands for the single cell at 0.
    EXPECT_EQ(build.GetResultString(nullptr),
              "Results of Cell Build One Cell CommandLattice Point Range : X = [0,1] Y = [0,1] Z = [0,1]Done");

    Cell3d* first = Fixtures::AddSpecialPositionCell(doc);
    Cell3d* second = Fixtures::AddSpecialPositionCell(doc);
    // The first without a builder, the second built: success, no message.
    first->SetCellBuilderEnabled("OneCell", false);
    CmdCellBuildOneCell both{CmdCellBuildParameters()};
    EXPECT_TRUE(Apply(both, doc));
    // One cell built is enough for success, and the text about the cell that could not be built is
    // then not reported.
    EXPECT_EQ(both.GetErrorMessage(), "");
    EXPECT_EQ(first->GetNumGeneratedAtoms(), 0);
    EXPECT_GT(second->GetNumGeneratedAtoms(), 0);
    // Both fail: the texts joined in cell order.
    CmdCellBuildOneCell empty{CmdCellBuildParameters("0")};
    EXPECT_FALSE(Apply(empty, doc));
    EXPECT_EQ(empty.GetErrorMessage(), "Could not retrieve default builder\r\nThe lattice range is empty");

    // A cell of another document is not built; the next run falls back to the applicable cells.
    ChemDoc other;
    Cell3d* foreign = Fixtures::AddSpecialPositionCell(other);
    CmdCellBuildOriginal original{CmdCellBuildParameters()};
    // The stored cell belongs to another document. The first run fails on it and drops it, so the
    // same command object succeeds when it is applied again.
    original.SetCell(foreign);
    EXPECT_FALSE(Apply(original, doc));
    EXPECT_EQ(original.GetErrorMessage(), "No cell selected or available");
    EXPECT_EQ(foreign->GetNumGeneratedAtoms(), 0);
    EXPECT_TRUE(Apply(original, doc));
    // Selecting one cell narrows the applicable cells to it; "original" asks only that one exists.
    second->Select(true);
    CmdCellBuildAsymmetricUnit reset{CmdCellBuildParameters()};
    ASSERT_TRUE(Apply(reset, doc));
    EXPECT_EQ(second->GetNumGeneratedAtoms(), 0);
    // Only the selected second cell was reset. The first has images although its "OneCell" builder
    // is off, because that switch concerns one mode and the last build used "Original".
    EXPECT_GT(first->GetNumGeneratedAtoms(), 0);
}

TEST(CellBuildCommands, BadRangesFailAndLeaveTheCell)
{
    Crystal crystal;
    // Builds something first, so that a failing command has images it could wrongly remove.
    CmdCellBuildOneCell built{CmdCellBuildParameters("2 1 1")};
    ASSERT_TRUE(Apply(built, crystal.doc));
    const std::string before = Fixtures::DescribeDocument(crystal.doc);
    // An upper bound at or below 0 leaves no lattice point, as with y from 0 to -3. A million
    // cells with four operators already mean four million images of each atom, over the limit with
    // only two atoms. 1000 x 1000 x 1000 is 1e9 cells, where a count kept in 32 bits would
    // overflow.
    const std::pair<const char*, const char*> cases[] = {
        {"0", "The lattice range is empty"},
        {"1 -3 1", "The lattice range is empty"},
        {"1000000", "The build would make more than 5000000 atoms"},
        {"1000 1000 1000", "The build would make more than 5000000 atoms"},
        {"1 1 1 -1", "The tolerance must be a number from 0 to 10"},
    };
    for (const auto& [text, message] : cases) {
        std::unique_ptr<CmdCellBuildOneCell> command(CmdCellBuildOneCell::Create(text));
        EXPECT_FALSE(Apply(*command, crystal.doc)) << text;
        EXPECT_EQ(command->GetErrorMessage(), message) << text;
        EXPECT_EQ(Fixtures::DescribeDocument(crystal.doc), before) << text;
    }
}

TEST(CellBuildCommands, CellToolsBuildFromTheStoredInformation)
{
    ChemDoc doc;
    Cell3d* cell = Fixtures::AddSpecialPositionCell(doc);
    // The build reads its mode, tolerance, bond option and extent from the record stored in the
    // cell; two cells along a are asked for here.
    cell->SetBuildInfo(Cell3d::BuildInfo(Cell::BuildOriginal, 0.001, false, LatticeOffset(2, 1, 1)));
    ASSERT_TRUE(CmdCellTools::CellBuild(cell, &doc));
    EXPECT_EQ(Fixtures::AtomsOf(cell).size(), 2u * 3u);   // two cells of three atoms
    ASSERT_TRUE(CmdCellTools::CellUnbuild(cell, &doc));
    EXPECT_EQ(Fixtures::AtomsOf(cell).size(), 2u);
    // This mode has no build behind it, so CellBuild reports failure and the two original atoms
    // stay as they are.
    cell->SetBuildInfo(Cell3d::BuildInfo(Cell::BuildUnused, 0.001, false, LatticeOffset(1, 1, 1)));
    EXPECT_FALSE(CmdCellTools::CellBuild(cell, &doc));
    EXPECT_EQ(Fixtures::AtomsOf(cell).size(), 2u);
    EXPECT_FALSE(CmdCellTools::CellBuild(nullptr, &doc));
    EXPECT_FALSE(CmdCellTools::CellUnbuild(nullptr, &doc));
}

TEST(CellBase, LookupOfTheStoredOrTheOnlyCell)
{
    // The smallest concrete command, needed only because the base class is abstract; what is
    // tested is the lookup it inherits.
    struct Probe : CmdCellBase {
        Command* Copy() const override { return new Probe(*this); }
        bool Do(ChemDoc*) override { return true; }
        CString GetName() const override { return "Probe"; }
    };
    ChemDoc doc;
    Probe probe;
    EXPECT_EQ(probe.GetCell(nullptr), nullptr);
    EXPECT_EQ(probe.GetCell(doc.GetTreeRoot()), nullptr);
    Cell3d* first = Fixtures::AddSpecialPositionCell(doc);
    EXPECT_EQ(probe.GetCell(doc.GetTreeRoot()), first);
    EXPECT_TRUE(probe.IsSuitable(&doc));
    Cell3d* second = Fixtures::AddSpecialPositionCell(doc);
    // Two cells and none stored is ambiguous, and the lookup returns null instead of picking one.
    EXPECT_EQ(probe.GetCell(doc.GetTreeRoot()), nullptr);
    EXPECT_FALSE(probe.IsSuitable(&doc));
    probe.SetCell(second);
    EXPECT_EQ(probe.GetCell(doc.GetTreeRoot()), second);
    // A stored cell that was deleted gives null, even with one other cell left.
    TreeNode::DeleteSubtrees({second});
    EXPECT_EQ(probe.GetCell(doc.GetTreeRoot()), nullptr);
    // Storing null forgets the deleted cell, and the lookup goes back to the only cell in the
    // tree.
    probe.SetCell(nullptr);
    EXPECT_EQ(probe.GetCell(doc.GetTreeRoot()), first);
}
