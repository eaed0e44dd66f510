/*
 * Checks which objects radius and property filters let through, and how an array of object
 * references is reduced. Each test builds its own document. The radius test compares the filter
 * with distances worked out directly from atom positions, the property test asks about one
 * labelled molecule, and the last test compresses a mixed list and resolves what is left against
 * the tree.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "fixtures/Fixtures.h"
#include "platform/model/core/Filters.h"
#include "platform/model/core/SortedOIVArray.h"
#include "platform/model/molecules/Molecule.h"

using namespace Veltrane;
using Geometry::Point3d;

// The radius filter equals a brute-force nearest-centre check in both modes; objects without a
// position pass in neither mode.
TEST(FilterRadius, MatchesBruteForceAndSkipsContainers)
{
    ChemDoc doc;
    auto* molecule = new Molecule(doc.GetTreeRoot());
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> u(-10, 10);
    std::vector<Atom*> atoms;
    for (int i = 0; i < 400; ++i) {
        auto* a = new Atom3d(molecule, 6);
        a->SetXYZ(Point3d(u(rng), u(rng), u(rng)));
        atoms.push_back(a);
    }
    OrdCollection centres;
    // The indices run 0, 37, ..., 370, which gives 11 centres. The molecule added next must leave
    // that count at 11.
    for (int i = 0; i < 400; i += 37) centres.Add(atoms[size_t(i)]);
    centres.Add(molecule);   // no position: contributes no centre
    for (double radius : {0.0, 1.5, 4.0, 30.0}) {
        const FilterRadius inside(centres, radius, Filter::Pass), outside(centres, radius, Filter::Block);
        EXPECT_EQ(inside.GetNumCentres(), 11u);
        for (const Atom* a : atoms) {
            double nearest = std::numeric_limits<double>::infinity();
            for (const Object* c : centres)
                if (c->IsA(ClassTypes::Atom)) {
                    const Point3d p = static_cast<const Atom*>(c)->GetXYZ(), q = a->GetXYZ();
                    nearest = std::min(nearest, std::sqrt((p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y) +
                                                          (p.z - q.z) * (p.z - q.z)));
                }
            // The radius is inclusive. At radius 0.0 a centre atom still passes, because its
            // nearest distance is 0, and Block has to be the exact opposite for anything that has
            // a position.
            EXPECT_EQ(inside.Passes(a), nearest <= radius);
            EXPECT_EQ(outside.Passes(a), nearest > radius);
        }
        EXPECT_FALSE(inside.Passes(molecule));
        EXPECT_FALSE(outside.Passes(molecule));
    }
    // atoms[0] is itself a centre, at distance 0, so it would pass any radius from 0 up. Neither 0
    // <= -1 nor 0 <= NaN holds, so nothing may pass.
    const FilterRadius negative(centres, -1.0, Filter::Pass), nan(centres, std::nan(""), Filter::Pass);
    EXPECT_FALSE(negative.Passes(atoms[0]));
    EXPECT_FALSE(nan.Passes(atoms[0]));
}

TEST(FilterProperty, NameValueAndLabel)
{
    ChemDoc doc;
    Molecule* water = Fixtures::AddWater(doc);
    water->SetLabel("HOH");
    water->SetProperty("Colour", "red");
    EXPECT_TRUE(FilterProperty("Colour").Passes(water));
    EXPECT_TRUE(FilterProperty("Colour", "red").Passes(water));
    EXPECT_FALSE(FilterProperty("Colour", "Red").Passes(water));
    // Values compare case-sensitively, so "Red" does not match "red", and Block turns that
    // mismatch into a pass.
    EXPECT_TRUE(FilterProperty("Colour", "Red", Filter::Block).Passes(water));
    EXPECT_FALSE(FilterProperty("Size").Passes(water));
    // The name property of an object without one is its label.
    EXPECT_TRUE(FilterProperty("Name", "HOH").Passes(water));
    EXPECT_FALSE(FilterProperty("Name", "WAT").Passes(water));
}

// Compress drops duplicates, references that no longer resolve and objects under another listed
// object.
TEST(SortedOIVArray, CompressKeepsTopMostLiveObjects)
{
    ChemDoc doc;
    Molecule* water = Fixtures::AddWater(doc);
    Molecule* peptide = Fixtures::AddTripeptide(doc);
    Atom* o = Fixtures::FindAtom(water, "O");
    auto* gone = new Atom3d(peptide, 8);
    OIV::Array refs;
    refs.Add(o);
    refs.Add(peptide);
    refs.Add(Fixtures::FindAtom(peptide, "CA"));
    refs.Add(gone);
    refs.Add(o);
    delete gone;
    SortedOIVArray sorted(refs);
    // The result is the number of references dropped. Of the five, the second o, the CA inside the
    // peptide and the deleted atom go, leaving two.
    EXPECT_EQ(sorted.Compress(), 3);
    OIV::Array out;
    sorted.GetOIVArray(out);
    ASSERT_EQ(out.GetSize(), 2);
    OrdCollection resolved;
    out.GetObjects(doc.GetTreeRoot(), resolved);
    EXPECT_TRUE(resolved.Contains(o));
    EXPECT_TRUE(resolved.Contains(peptide));
}
