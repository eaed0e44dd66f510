/*
 * Checks the contact monitors for bumps, hydrogen bonds, neighbours and C-alpha pairs, mostly
 * against slow reference searches that test the pairs directly. Found turns a monitor's contacts
 * into a set that can be compared with the set from a brute-force helper. The large cases run on a
 * protein read from a PDB file, the small ones on two waters or on tripeptides. Several tests
 * query one monitor, change the model and query it again, so they also cover what the monitor
 * keeps between calls.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <tuple>
#include <vector>

#include "fixtures/Fixtures.h"
#include "platform/chemistry_services/MoleculePerception.h"
#include "platform/import_export/MoleculeIO.h"
#include "platform/model/annotation/ContactMonitors.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/molecules/Molecule.h"

using namespace Veltrane;
using Geometry::Point3d;

namespace {

using PairSet = std::set<std::tuple<const Atom*, const Atom*, const Atom*>>;

double Distance(const Atom* a, const Atom* b) { return DistanceMonitor::Distance(a->GetXYZ(), b->GetXYZ()); }

// True when the atoms are one or two bonds apart. In water, H1 reaches O by its bond and O's other
// bond leads to H2, so H1 and H2 count as related. Atoms three bonds apart do not.
bool BondedOrOneThree(const Atom* a, const Atom* b)
{
    for (const Bond* bond : a->GetBonds()) {
        const Bondable* k = bond->GetOther(a);
        if (k == b) return true;
        for (const Bond* second : k->GetBonds())
            if (second->GetOther(k) == b) return true;
    }
    return false;
}

// The order within a tuple matters: (a, b) and (b, a) are different entries. The size check
// therefore catches an exact repeat, while a pair reported in both directions shows up only when
// the set is compared with a reference.
PairSet Found(const ContactMonitor& monitor)
{
    std::vector<AtomContact> contacts;
    monitor.GetContacts(contacts);
    PairSet set;
    for (const AtomContact& c : contacts) set.emplace(c.first, c.second, c.hydrogen);
    EXPECT_EQ(set.size(), contacts.size()) << "a contact was reported twice";
    return set;
}

// Every pair of atoms tested directly against the bump rule.
PairSet BruteForceBumps(const std::vector<Atom*>& atoms, double fraction)
{
    PairSet set;
    // Starting at i + 1 visits a pair once, with the atom that comes earlier in the list first. A
    // monitor must report its pairs in the same direction for the sets to match.
    for (size_t i = 0; i < atoms.size(); ++i)
        for (size_t j = i + 1; j < atoms.size(); ++j) {
            // For example, radii of 1.5 and 1.7 with a fraction of 0.8 give a limit of 0.8 * 3.2 =
            // 2.56, and a pair at exactly that distance is not a bump.
            const double limit = fraction * (atoms[i]->GetElement()->GetVDWRadius() + atoms[j]->GetElement()->GetVDWRadius());
            // Bonded atoms and atoms sharing a neighbour sit this close in any normal geometry, so
            // they are left out.
            if (Distance(atoms[i], atoms[j]) < limit && !BondedOrOneThree(atoms[i], atoms[j]))
                set.emplace(atoms[i], atoms[j], nullptr);
        }
    return set;
}

// Every donor side against every acceptor, with the roles RDKit perceives.
PairSet BruteForceHBonds(const Molecule* molecule)
{
    std::vector<std::pair<Atom*, uint8_t>> roles;
    MoleculePerception::PerceiveHBondRoles(molecule, roles);
    std::map<const Atom*, uint8_t> role;
    for (const auto& [atom, bits] : roles) role[atom] = bits;
    PairSet set;
    for (const auto& [x, xBits] : roles) {
        for (const auto& [acceptor, aBits] : roles) {
            // An atom can be donor and acceptor at once, as a hydroxyl oxygen is, so it has to be
            // kept from pairing with itself.
            if (!(aBits & HBondAcceptor) || x == acceptor) continue;
            // Explicit hydrogen: the donor is its single neighbour, and the contact is measured
            // from the hydrogen.
            if (x->IsHydrogen() && x->GetNumBonds() == 1) {
                const auto* donor = static_cast<const Atom*>(x->GetAttached(0));
                // An atom missing from the map reads as 0, which means no donor. The second test
                // stops an O-H group from bonding to its own oxygen.
                if (!(role[donor] & HBondDonor) || donor == acceptor) continue;
                // Both limits are inclusive: H...A up to 2.5, and the angle at the hydrogen at
                // least 120 degrees, where 180 is a straight D-H...A line.
                if (Distance(x, acceptor) <= 2.5 &&
                    AngleMonitor::Angle(donor->GetXYZ(), x->GetXYZ(), acceptor->GetXYZ()) >= 120.0)
                    set.emplace(donor, acceptor, x);
            } else if ((xBits & HBondDonor) && (xBits & HBondImplicitH)) {
                // A donor whose hydrogens are only implied has no H position to measure, so the
                // heavy atoms are compared with a longer limit and no angle. The hydrogen of the
                // tuple stays null.
                if (Distance(x, acceptor) <= 3.5 && !BondedOrOneThree(x, acceptor)) set.emplace(x, acceptor, nullptr);
            }
        }
    }
    return set;
}

struct Ubiquitin : ::testing::Test {
    ChemDoc doc;
    TreeRoot* root = doc.GetTreeRoot();
    Molecule* protein = nullptr;
    void SetUp() override
    {
        MoleculeIO reader;
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // protein without checking it.
        ASSERT_TRUE(reader.ImportFile(&doc, Fixtures::DataPath("1ubq.pdb").c_str(), nullptr)) << reader.GetErrorMessage();
        // The first molecule in the tree. The hydrogen-bond references search this molecule alone
        // while the monitors cover the whole root, so their equality relies on it holding all the
        // bonds.
        protein = static_cast<Molecule*>(DescendentIterator(root, Molecule::classType).GetNext());
    }
};

TEST_F(Ubiquitin, GridBumpsEqualTheBruteForceSet)
{
    auto* monitor = new BumpMonitor(root);
    const PairSet grid = Found(*monitor);
    // No fraction has been set yet, so this also pins the monitor's default to 0.8.
    EXPECT_EQ(grid, BruteForceBumps(Fixtures::AtomsOf(root), 0.8));
    EXPECT_FALSE(grid.empty());
    // A tighter fraction finds a subset.
    monitor->SetBumpFraction(0.6);
    const PairSet tight = Found(*monitor);
    EXPECT_EQ(tight, BruteForceBumps(Fixtures::AtomsOf(root), 0.6));
    EXPECT_LT(tight.size(), grid.size());
}

TEST_F(Ubiquitin, GridHydrogenBondsEqualTheBruteForceSetWithAndWithoutHydrogens)
{
    // Without hydrogens: heavy-atom donors (N-H, O-H by valence) within 3.5 A of acceptors.
    auto* heavy = new HBondMonitor(root);
    const PairSet withoutH = Found(*heavy);
    EXPECT_EQ(withoutH, BruteForceHBonds(protein));
    // Ubiquitin's sheet and helix give dozens of backbone N...O bonds.
    EXPECT_GT(withoutH.size(), 40u);

    // With hydrogens: D-H...A by distance and angle.
    for (Atom* atom : Fixtures::AtomsOf(protein))
        if (!atom->IsHydrogen()) static_cast<Atom3d*>(atom)->UpdateHydrogens(Atom::AllHydrogens);
    // The same monitor is asked again after the hydrogens were added, so roles it kept from the
    // first query must not be reused. Donors now take the explicit-hydrogen path.
    const PairSet withH = Found(*heavy);
    EXPECT_EQ(withH, BruteForceHBonds(protein));
    EXPECT_GT(withH.size(), 15u);
    // With all hydrogens present no donor is left on the heavy-atom path, so a null hydrogen here
    // would mean a leftover implicit role.
    for (const auto& [donor, acceptor, hydrogen] : withH) ASSERT_NE(hydrogen, nullptr);
}

// Roles are kept per molecule content across a change of tree shape: an unchanged molecule keeps
// them, a molecule whose chemistry changed at the same time is perceived again.
TEST_F(Ubiquitin, RolesFollowAChemistryChangeMadeTogetherWithAShapeChange)
{
    auto* monitor = new HBondMonitor(root);
    // This query fills the roles the monitor keeps. Without it the later ones would have nothing
    // outdated to get wrong.
    const PairSet before = Found(*monitor);
    ASSERT_EQ(before, BruteForceHBonds(protein));
    std::vector<Atom*> carbonyls;
    for (Atom* atom : Fixtures::AtomsOf(protein))
        if (atom->GetLabel() == "O" && carbonyls.size() < 10) carbonyls.push_back(atom);
    // Turning ten carbonyl oxygens into carbons takes away acceptors, so the bond count has to
    // drop.
    for (Atom* atom : carbonyls) ASSERT_TRUE(atom->SetAtomicNumber(6));
    // Adding a molecule changes the tree shape in the same step. It is placed 80 A out because the
    // reference searches the protein alone, so the water must not bond to it.
    auto* other = Fixtures::AddWater(doc, Point3d(80.0, 0.0, 0.0));
    const PairSet after = Found(*monitor);
    EXPECT_EQ(after, BruteForceHBonds(protein));
    EXPECT_LT(after.size(), before.size());
    for (Atom* atom : carbonyls) ASSERT_TRUE(atom->SetAtomicNumber(8));
    // Removing the water is a second shape change made together with a chemistry change. The
    // protein's atoms are still the same objects, so the sets can be compared by pointer.
    delete other;
    EXPECT_EQ(Found(*monitor), before);
}

// The cached search list serves moved coordinates; contacts come in the tree order of donor,
// acceptor and hydrogen; a monitor over a set keeps the bonds the set calls for (a hydrogen
// counts as in the set with its donor).
TEST_F(Ubiquitin, HydrogenBondsFollowMovesAndSetsInTreeOrder)
{
    for (Atom* atom : Fixtures::AtomsOf(protein))
        if (!atom->IsHydrogen()) static_cast<Atom3d*>(atom)->UpdateHydrogens(Atom::AllHydrogens);
    // Listed after the hydrogens are added, so that they have a rank too: the lookup below throws
    // for an atom it does not know.
    const std::vector<Atom*> atoms = Fixtures::AtomsOf(root);
    std::map<const Atom*, size_t> order;
    for (size_t i = 0; i < atoms.size(); ++i) order[atoms[i]] = i;
    // A missing hydrogen ranks as -1, ahead of any real atom.
    auto rank = [&](const Atom* a) { return a ? int64_t(order.at(a)) : int64_t(-1); };
    auto* whole = new HBondMonitor(root);
    ASSERT_EQ(Found(*whole), BruteForceHBonds(protein));

    // Move one residue's atoms half an angstrom: no change of tree shape, so the cache stays.
    const auto* residue = atoms[atoms.size() / 2]->GetParent();
    for (Atom* atom : atoms)
        if (atom->GetParent() == residue) atom->SetXYZ(atom->GetXYZ() + Point3d(0.5, -0.3, 0.2));
    std::vector<AtomContact> contacts;
    // The raw list is needed here because the set made by Found loses the reported order.
    whole->GetContacts(contacts);
    const PairSet moved = BruteForceHBonds(protein);
    EXPECT_EQ(Found(*whole), moved);
    for (size_t n = 1; n < contacts.size(); ++n) {
        const AtomContact &a = contacts[n - 1], &b = contacts[n];
        // Strictly less, so two equal neighbours fail as well. Checking adjacent contacts is
        // enough to prove the order of the whole list.
        EXPECT_LT(std::make_tuple(rank(a.first), rank(a.second), rank(a.hydrogen)),
                  std::make_tuple(rank(b.first), rank(b.second), rank(b.hydrogen)));
    }

    // Over the heavy atoms of the first third of the atoms.
    OrdCollection items;
    std::set<const Atom*> inItems;
    for (size_t i = 0; i < atoms.size() / 3; ++i)
        if (!atoms[i]->IsHydrogen()) {
            // Only heavy atoms go in, so a bond through an explicit hydrogen is counted as inside
            // only if the monitor judges it by its donor.
            items.Add(atoms[i]);
            inItems.insert(atoms[i]);
        }
    // The last argument selects the bonds: true keeps those with both ends in the set, false those
    // with exactly one end in it.
    auto* internal = new HBondMonitor(root, items, true);
    auto* crossing = new HBondMonitor(root, items, false);
    PairSet bothIn, oneIn, anyIn;
    for (const auto& bond : moved) {
        const auto& [donor, acceptor, hydrogen] = bond;
        const bool a = inItems.count(donor) > 0, b = inItems.count(acceptor) > 0;
        // A bond with its donor in the set and its acceptor outside goes to oneIn and anyIn, and
        // one with both ends inside goes to bothIn and anyIn.
        if (a && b) bothIn.insert(bond);
        if (a != b) oneIn.insert(bond);
        if (a || b) anyIn.insert(bond);
    }
    // Guards against a comparison of two empty sets, which would pass without testing anything.
    ASSERT_FALSE(bothIn.empty());
    ASSERT_FALSE(oneIn.empty());
    EXPECT_EQ(Found(*internal), bothIn);
    EXPECT_EQ(Found(*crossing), oneIn);
    // Adds the internal bonds to the crossing ones, so the result becomes the union of the two
    // sets above.
    crossing->SetDisplayInternalHBonds(true);
    EXPECT_EQ(Found(*crossing), anyIn);
}

TEST_F(Ubiquitin, RolesFollowRDKitsFeatureDefinitions)
{
    std::vector<std::pair<Atom*, uint8_t>> roles;
    MoleculePerception::PerceiveHBondRoles(protein, roles);
    std::map<CString, std::set<uint8_t>> byName;
    // Gathers the distinct role values of an atom name over all alanines. A set of one value
    // therefore means they all agree, and a name that was not found gives an empty set and fails.
    for (const auto& [atom, bits] : roles)
        if (atom->GetParent()->GetLabel().Left(3) == "ALA") byName[atom->GetLabel()].insert(bits & 3);
    EXPECT_EQ(byName["N"], std::set<uint8_t>{HBondDonor});      // backbone amide N-H
    EXPECT_EQ(byName["O"], std::set<uint8_t>{HBondAcceptor});   // carbonyl
    EXPECT_EQ(byName["CB"], std::set<uint8_t>{HBondNone});
}

struct TwoWaters : ::testing::Test {
    ChemDoc doc;
    TreeRoot* root = doc.GetTreeRoot();
    Molecule* first = Fixtures::AddWater(doc);
    Molecule* second = Fixtures::AddWater(doc, Point3d(2.0, 0.0, 0.0));
    Atom* o1 = Fixtures::FindAtom(first, "O");
    Atom* o2 = Fixtures::FindAtom(second, "O");
};

// Two waters 2 A apart bump; only pairs across the molecules are found, never bonded ones.
TEST_F(TwoWaters, BumpsOverSetsAndAcrossMolecules)
{
    auto* all = new BumpMonitor(root);
    all->ShowIntermolecularBumpsOnly(true);
    std::vector<AtomContact> contacts;
    all->GetContacts(contacts);
    ASSERT_FALSE(contacts.empty());
    for (const AtomContact& c : contacts) EXPECT_NE(c.first->GetParent(), c.second->GetParent());
    const PairSet everything = Found(*all);

    // The set is a single atom. With true its bumps against the atoms around it are reported, with
    // false only pairs inside the set would be.
    OrdCollection one;
    one.Add(o1);
    auto* withSurroundings = new BumpMonitor(root, one, true);
    auto* alone = new BumpMonitor(root, one, false);
    for (const auto& [a, b, h] : Found(*withSurroundings)) EXPECT_TRUE(a == o1 || b == o1);
    EXPECT_TRUE(Found(*withSurroundings).count({o1, o2, nullptr}));
    EXPECT_TRUE(Found(*alone).empty());   // a single atom has no pair among the set
    // The reference is not limited to pairs across molecules, yet the sets agree: within one water
    // the atoms are bonded or share the oxygen, so it skips them too.
    EXPECT_EQ(BruteForceBumps(Fixtures::AtomsOf(root), 0.8), everything);
}

// Bad input: coordinates that are not numbers never make contacts, deleted items are dropped.
TEST_F(TwoWaters, NaNCoordinatesAndDeletedItemsAreSafe)
{
    OrdCollection pair;
    pair.Add(o1);
    pair.Add(o2);
    auto* monitor = new BumpMonitor(root, pair, false);
    EXPECT_EQ(Found(*monitor), (PairSet{{o1, o2, nullptr}}));
    // A comparison with NaN is false, so no distance test can accept the atom. The monitor still
    // has to place it somewhere in its search without failing.
    o2->SetXYZ(Point3d(std::numeric_limits<double>::quiet_NaN(), 0, 0));
    EXPECT_TRUE(Found(*monitor).empty());
    OrdCollection gone;
    gone.Add(second);
    // Deletes the whole second water, and the monitored oxygen goes with it.
    gone.DeleteObjects();
    // The deleted item leaves a null entry, so code that walks the items of a monitor has to check
    // for it.
    EXPECT_EQ(monitor->GetItem(1), nullptr);
    EXPECT_TRUE(Found(*monitor).empty());
    auto* whole = new HBondMonitor(root);
    EXPECT_NO_FATAL_FAILURE(Found(*whole));
}

TEST_F(TwoWaters, NeighboursAreTheAtomsNearTheSet)
{
    OrdCollection one;
    one.Add(o1);
    auto* monitor = new NeighborMonitor(root, one);
    std::vector<Atom*> near;
    monitor->GetNeighbors(near);
    std::vector<Atom*> expected;
    for (Atom* atom : Fixtures::AtomsOf(root))
        if (atom != o1 && Distance(atom, o1) <= 4.0) expected.push_back(atom);
    // These are vectors, so the order counts too: neighbours come in tree order. The first water's
    // own hydrogens are among them, and the default range is 4.0 inclusive.
    EXPECT_EQ(near, expected);
    monitor->SetIntermolecularOnly(true);
    // The list still holds the earlier result, so the parent check below also shows that
    // GetNeighbors replaces the content and does not append to it.
    monitor->GetNeighbors(near);
    for (Atom* atom : near) EXPECT_EQ(atom->GetParent(), second);
    // The second oxygen is 2 A away and an O-H bond adds only about 1 A, so all three atoms lie
    // within range.
    EXPECT_EQ(near.size(), 3u);
}

TEST(CAlphaContacts, PairCAlphaAtomsOfDifferentMolecules)
{
    ChemDoc doc;
    Molecule* a = Fixtures::AddTripeptide(doc);
    // Shifted by 5, so matching C-alpha atoms are 5 A apart and inside the 8.0 limit. The third
    // copy is shifted by 40, too far to pair with either.
    Molecule* b = Fixtures::AddTripeptide(doc, Point3d(0, 5, 0));
    Fixtures::AddTripeptide(doc, Point3d(0, 40, 0));
    auto* monitor = new CAlphaMonitor(doc.GetTreeRoot());
    std::vector<AtomContact> contacts;
    monitor->GetContacts(contacts);
    ASSERT_FALSE(contacts.empty());
    for (const AtomContact& c : contacts) {
        EXPECT_EQ(c.first->GetLabel(), "CA");
        EXPECT_EQ(c.second->GetLabel(), "CA");
        // Either molecule may come first, but a pair within one molecule or with the distant copy
        // fails.
        EXPECT_TRUE((c.first->HasAncestor(a) && c.second->HasAncestor(b)) ||
                    (c.first->HasAncestor(b) && c.second->HasAncestor(a)));
        EXPECT_LE(c.distance, 8.0);
    }
}

} // namespace
