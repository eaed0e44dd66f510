/*
 * Builds small molecules directly in a document's tree and gives tests simple ways to collect what
 * is there. A builder creates its nodes with new, hands each one its parent in the constructor and
 * adds the caller's position to fixed coordinates; nothing here deletes a node. Atoms must exist
 * before they are bonded, which sets the order of the steps in each builder. The query functions
 * return plain pointers to nodes in the tree, so their results are useful only while those nodes
 * live.
 */
#include "tests/support/Fixtures.h"

#include <cmath>
#include <cstdlib>

#include "platform/model/core/Iterators.h"
#include "platform/model/molecules/BindingSite.h"

using namespace Veltrane;
using Geometry::Point3d;

namespace Fixtures {

namespace {
TreeNode* ParentOr(ChemDoc& doc, TreeNode* parent) { return parent ? parent : doc.GetTreeRoot(); }

// The parent is a molecule or, in the tripeptide, a residue. The position is absolute, so callers
// add their offset first.
Atom3d* MakeAtom(TreeNode* parent, const char* element, const char* label, const Point3d& p)
{
    auto* a = new Atom3d(parent, CString(element));
    a->SetLabel(label);
    a->SetXYZ(p);
    return a;
}
} // namespace

Molecule* AddWater(ChemDoc& doc, const Point3d& at, TreeNode* parent)
{
    auto* m = new Molecule(ParentOr(doc, parent));
    m->SetLabel("Water");
    Atom3d* o = MakeAtom(m, "O", "O", at);
    // The two hydrogens mirror each other in x. Each lies sqrt(0.7572² + 0.5858²), about 0.957,
    // from the oxygen, with an H-O-H angle near 104.5 degrees.
    Atom3d* h1 = MakeAtom(m, "H", "H1", at + Point3d(0.7572, 0.5858, 0.0));
    Atom3d* h2 = MakeAtom(m, "H", "H2", at + Point3d(-0.7572, 0.5858, 0.0));
    o->MakeBond(h1);
    o->MakeBond(h2);
    return m;
}

Molecule* AddEthanol(ChemDoc& doc, const Point3d& at, TreeNode* parent)
{
    auto* m = new Molecule(ParentOr(doc, parent));
    m->SetLabel("Ethanol");
    Atom3d* c1 = MakeAtom(m, "C", "C1", at + Point3d(-1.2, -0.2, 0.0));
    Atom3d* c2 = MakeAtom(m, "C", "C2", at + Point3d(0.0, 0.6, 0.0));
    Atom3d* o = MakeAtom(m, "O", "O", at + Point3d(1.2, -0.2, 0.0));
    c1->MakeBond(c2);
    c2->MakeBond(o);
    const Point3d hs[] = {{-2.1, 0.4, 0.0}, {-1.2, -0.8, 0.9}, {-1.2, -0.8, -0.9},
                          {0.0, 1.2, 0.9},  {0.0, 1.2, -0.9},  {1.9, 0.4, 0.0}};
    // Runs parallel to hs: entry i is the heavy atom that hydrogen i + 1 is bonded to. H1 to H3 go
    // to C1, H4 and H5 to C2, H6 to the oxygen, so both lists must change together.
    Atom3d* owners[] = {c1, c1, c1, c2, c2, o};
    for (int i = 0; i < 6; ++i) {
        CString label;
        label.Format("H%d", i + 1);
        owners[i]->MakeBond(MakeAtom(m, "H", label, at + hs[i]));
    }
    return m;
}

Molecule* AddBenzene(ChemDoc& doc, const Point3d& at, TreeNode* parent)
{
    auto* m = new Molecule(ParentOr(doc, parent));
    m->SetLabel("Benzene");
    Atom3d* ring[6];
    for (int i = 0; i < 6; ++i) {
        double a = M_PI / 3.0 * i;
        CString label;
        label.Format("C%d", i + 1);
        // In a regular hexagon the side equals the radius, so a radius of 1.39 also gives C-C
        // bonds of 1.39.
        ring[i] = MakeAtom(m, "C", label, at + Point3d(1.39 * std::cos(a), 1.39 * std::sin(a), 0.0));
    }
    // Needs a loop of its own because each atom is bonded to the next one, which must exist
    // already. The modulo closes the ring: for i = 5 the partner is ring[0].
    for (int i = 0; i < 6; ++i) ring[i]->MakeBond(ring[(i + 1) % 6], Bond::Aromatic);
    for (int i = 0; i < 6; ++i) {
        double a = M_PI / 3.0 * i;
        CString label;
        label.Format("H%d", i + 1);
        // Same angle as the carbon, so the C-H bond points straight outwards and has length 2.48 -
        // 1.39 = 1.09.
        ring[i]->MakeBond(MakeAtom(m, "H", label, at + Point3d(2.48 * std::cos(a), 2.48 * std::sin(a), 0.0)));
    }
    return m;
}

Molecule* AddEthane(ChemDoc& doc, const Point3d& at, TreeNode* parent)
{
    auto* m = new Molecule(ParentOr(doc, parent));
    m->SetLabel("Ethane");
    Atom3d* c1 = MakeAtom(m, "C", "C1", at);
    Atom3d* c2 = MakeAtom(m, "C", "C2", at + Point3d(1.54, 0.0, 0.0));
    c1->MakeBond(c2);
    // Tetrahedral: each C-H makes 109.47 degrees with the C-C axis; staggered by 60 degrees.
    const double cosT = std::cos(109.4712206 * M_PI / 180.0), sinT = std::sin(109.4712206 * M_PI / 180.0);
    const double r = 1.09;
    for (int i = 0; i < 3; ++i) {
        double phi = 2.0 * M_PI / 3.0 * i;
        CString label;
        label.Format("H%d", i + 1);
        // The cosine is about -1/3, so these hydrogens sit near x = -0.363, on the side away from
        // C2, on a circle of radius about 1.028.
        c1->MakeBond(MakeAtom(m, "H", label, at + Point3d(r * cosT, r * sinT * std::cos(phi), r * sinT * std::sin(phi))));
    }
    for (int i = 0; i < 3; ++i) {
        // The extra 60 degrees puts these hydrogens at 60, 180 and 300 degrees, between those of
        // C1 at 0, 120 and 240.
        double phi = 2.0 * M_PI / 3.0 * i + M_PI / 3.0;
        CString label;
        label.Format("H%d", i + 4);
        // The sign of the cosine term is turned round to mirror the first methyl group: x is 1.54
        // + 0.363, about 1.903, beyond C2.
        c2->MakeBond(MakeAtom(m, "H", label,
                              at + Point3d(1.54 - r * cosT, r * sinT * std::cos(phi), r * sinT * std::sin(phi))));
    }
    return m;
}

Molecule* AddReceptorWithSite(ChemDoc& doc, const Point3d& at)
{
    Molecule* receptor = AddTripeptide(doc, at);
    auto* site = new BindingSite(receptor);
    site->SetLabel("Site");
    for (const Point3d& offset : {Point3d(1, 1, 1), Point3d(3, 2, 1)}) {
        auto* point = new BindingSitePoint(site);
        point->SetXYZ(at + offset);
    }
    // The caller gets the molecule, not the site, and finds the site below it.
    return receptor;
}

Molecule* AddTripeptide(ChemDoc& doc, const Point3d& at, TreeNode* parent)
{
    auto* m = new Molecule(ParentOr(doc, parent));
    m->SetLabel("Tripeptide");
    auto* chain = new AminoAcidChain(m);
    chain->SetLabel("A");
    struct Res {
        const char* name;
        std::vector<std::pair<const char*, const char*>> side;   // label, element
    };
    const Res residues[] = {{"ALA", {{"CB", "C"}}}, {"GLY", {}}, {"SER", {{"CB", "C"}, {"OG", "O"}}}};
    // Carries the carbonyl carbon from one residue to the next; it is null for the first, which
    // has nothing before it to bond to.
    Atom3d* previousC = nullptr;
    for (int r = 0; r < 3; ++r) {
        auto* res = new AminoAcid(chain);
        res->SetLabel(residues[r].name);
        res->SetResidueNumber(r + 1);
        Point3d base = at + Point3d(3.8 * r, 0.0, 0.0);
        Atom3d* n = MakeAtom(res, "N", "N", base);
        Atom3d* ca = MakeAtom(res, "C", "CA", base + Point3d(1.46, 0.0, 0.0));
        Atom3d* c = MakeAtom(res, "C", "C", base + Point3d(2.0, 1.4, 0.0));
        Atom3d* o = MakeAtom(res, "O", "O", base + Point3d(1.3, 2.4, 0.0));
        n->MakeBond(ca);
        ca->MakeBond(c);
        c->MakeBond(o, Bond::Double);
        // The side chain grows as a line from CA, each atom bonded to the one before and 1.4
        // higher in z. In SER, CB is at z 1.5 and OG at 2.9; GLY has an empty list and adds
        // nothing.
        Atom3d* prev = ca;
        double z = 1.5;
        for (const auto& [label, element] : residues[r].side) {
            Atom3d* s = MakeAtom(res, element, label, base + Point3d(1.46, -0.5, z));
            prev->MakeBond(s);
            prev = s;
            z += 1.4;
        }
        if (previousC) previousC->MakeBond(n, Bond::Amide);
        previousC = c;
    }
    return m;
}

void AddSyntheticSystem(ChemDoc& doc, int atomCount, int atomsPerMolecule)
{
    // Keeps the modulo and division below from dividing by zero.
    if (atomsPerMolecule < 1) atomsPerMolecule = 1;
    // Smallest cube edge that holds the atoms: 250 atoms have a cube root of about 6.3, so the
    // edge is 7.
    int side = std::max(1, int(std::ceil(std::cbrt(double(atomCount)))));
    Molecule* m = nullptr;
    Atom3d* previous = nullptr;
    for (int i = 0; i < atomCount; ++i) {
        if (i % atomsPerMolecule == 0) {
            m = new Molecule(doc.GetTreeRoot());
            CString label;
            label.Format("M%d", i / atomsPerMolecule + 1);
            m->SetLabel(label);
            // Forgetting the last atom ends the chain, so no bond crosses from one molecule to the
            // next.
            previous = nullptr;
        }
        // The index fills x first, then y, then z. With an edge of 7, atom 100 has steps 100 % 7 =
        // 2, 14 % 7 = 0 and 100 / 49 = 2, giving (3.0, 0.0, 3.0).
        Point3d p(1.5 * (i % side), 1.5 * ((i / side) % side), 1.5 * (i / (side * side)));
        auto* a = new Atom3d(m, 6);
        a->SetXYZ(p);
        if (previous) new Bond(m, previous, a, Bond::Single);
        previous = a;
    }
}

// The iterator is restricted to atoms, which is what makes the static_cast valid; a null from it
// ends the loop.
std::vector<Atom*> AtomsOf(const Object* subtree)
{
    std::vector<Atom*> atoms;
    DescendentIterator it(subtree, ClassTypes::Atom);
    while (Object* o = it.GetNext()) atoms.push_back(static_cast<Atom*>(o));
    return atoms;
}

std::vector<Bond*> BondsOf(const Object* subtree)
{
    std::vector<Bond*> bonds;
    DescendentIterator it(subtree, ClassTypes::Bond);
    while (Object* o = it.GetNext()) bonds.push_back(static_cast<Bond*>(o));
    return bonds;
}

// A null result passes through the cast unchanged, so callers must check for it.
Atom* FindAtom(const Object* subtree, const char* label)
{
    return static_cast<Atom*>(subtree->FindDescendent(CString(label), ClassTypes::Atom));
}

std::string DataPath(const std::string& file)
{
    // The environment variable wins over the folder compiled in by the macro of the same name, so
    // a built test can be pointed at other data.
    const char* dir = std::getenv("VELTRANE_TEST_DATA_DIR");
    return std::string(dir ? dir : VELTRANE_TEST_DATA_DIR) + "/" + file;
}

std::vector<Atom*> HydrogensOf(const Atom* atom)
{
    OrdCollection hydrogens;
    atom->GetHydrogens(hydrogens);
    std::vector<Atom*> out;
    for (Object* o : hydrogens) out.push_back(static_cast<Atom*>(o));
    return out;
}

std::vector<Object*> SelectedObjects(const TreeRoot* root)
{
    OrdCollection selected;
    root->GetSelectionSet(selected);
    return {selected.begin(), selected.end()};
}

} // namespace Fixtures
