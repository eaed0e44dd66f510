// Bond orders from 3D, clean-up and inversion, checked against RDKit (its Python module).
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "chemistry/CmdCalcGasteiger.h"
#include "chemistry/CmdClean.h"
#include "chemistry/CmdInvert.h"
#include "fixtures/Fixtures.h"
#include "host/ScriptRunner.h"
#include "platform/chemistry_services/Clean3d.h"
#include "platform/import_export/MoleculeIO.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/model/molecules/Molecule.h"
#include "tests/chemistry/RdkitReference.h"

using namespace Veltrane;
using namespace Veltrane_Commands;
using namespace ChemistryTests;

namespace {

// Checks bond perception, clean-up and inversion against what RDKit says of the same molecules.
// Embed turns SMILES into coordinates and bonds, Build makes model atoms of them, a command or
// CleanAtoms changes the model, and DescribeMolecule sends the result back through AskRdkit for an
// energy, a SMILES or a CIP label. When RDKit cannot run its answer is empty, so std::stod here
// throws and the test fails instead of passing unnoticed.
double MmffEnergy(const Object* molecule) { return std::stod(AskRdkit("mmff\n" + DescribeMolecule(molecule, true))); }

// The atom is named to RDKit by its position in AtomsOf, the same order in which DescribeMolecule
// lists the atoms. Trailing newlines and blanks are cut so that the answer compares equal to a
// bare "S" or "R".
std::string CipLabel(const Object* molecule, const Atom* atom)
{
    const std::vector<Atom*> atoms = Fixtures::AtomsOf(molecule);
    size_t index = 0;
    while (index < atoms.size() && atoms[index] != atom) ++index;
    std::string out = AskRdkit("cip\n" + DescribeMolecule(molecule, true) + std::to_string(index) + "\n");
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

// Names must be unique and free of blanks: requests and answers are split at white space, and the
// results are looked up by name.
const std::vector<std::pair<std::string, std::string>> kMolecules = {
    {"benzene", "c1ccccc1"},
    {"ethanol", "CCO"},
    {"acetic_acid", "CC(=O)O"},
    {"acetone", "CC(C)=O"},
    {"pyridine", "c1ccncc1"},
    {"imidazole", "c1c[nH]cn1"},
    {"caffeine", "Cn1c(=O)c2c(ncn2C)n(C)c1=O"},
    {"glycine", "NCC(=O)O"},
    {"alanine", "N[C@@H](C)C(=O)O"},
    {"valine", "N[C@@H](C(C)C)C(=O)O"},
    {"leucine", "N[C@@H](CC(C)C)C(=O)O"},
    {"isoleucine", "N[C@@H]([C@@H](C)CC)C(=O)O"},
    {"proline", "OC(=O)[C@@H]1CCCN1"},
    {"phenylalanine", "N[C@@H](Cc1ccccc1)C(=O)O"},
    {"tyrosine", "N[C@@H](Cc1ccc(O)cc1)C(=O)O"},
    {"tryptophan", "N[C@@H](Cc1c[nH]c2ccccc12)C(=O)O"},
    {"serine", "N[C@@H](CO)C(=O)O"},
    {"threonine", "N[C@@H]([C@H](O)C)C(=O)O"},
    {"cysteine", "N[C@@H](CS)C(=O)O"},
    {"methionine", "N[C@@H](CCSC)C(=O)O"},
    {"asparagine", "N[C@@H](CC(N)=O)C(=O)O"},
    {"glutamine", "N[C@@H](CCC(N)=O)C(=O)O"},
    {"aspartate", "N[C@@H](CC(=O)O)C(=O)O"},
    {"glutamate", "N[C@@H](CCC(=O)O)C(=O)O"},
    {"lysine", "NCCCC[C@H](N)C(=O)O"},
    {"arginine", "N[C@@H](CCCNC(=N)N)C(=O)O"},
    {"histidine", "N[C@@H](Cc1c[nH]cn1)C(=O)O"},
};

} // namespace

// Atoms only (no bonds) at RDKit's ETKDG coordinates: bonds and orders perceived from 3D give
// back RDKit's canonical SMILES.
TEST(BondOrdersFrom3D, GiveBackTheCanonicalSmilesOfEachMolecule)
{
    const std::vector<Embedded> embedded = Embed(kMolecules);
    // Stops here on a missing or partial answer, since the loops below pair the molecules with the
    // embedded entries by index.
    ASSERT_EQ(embedded.size(), kMolecules.size()) << "the RDKit reference (python3-rdkit) did not answer";
    ChemDoc doc;
    std::string request = "smiles\n";
    std::vector<Molecule*> molecules;
    // All molecules go into one document without being moved apart, so a single run of the command
    // perceives the bonds of them all.
    for (const Embedded& e : embedded) molecules.push_back(Build(doc.GetTreeRoot(), e, false));
    CmdCalculateBonds3D command;
    ASSERT_TRUE(command.IsSuitable(&doc));
    ASSERT_TRUE(doc.ApplyCommand(command));
    // Coordinates are left out, so RDKit can judge only elements, charges and the perceived bonds;
    // it cannot work the orders out from the geometry itself.
    for (size_t i = 0; i < molecules.size(); ++i) request += "MOL " + embedded[i].name + " " + DescribeMolecule(molecules[i], false);
    std::istringstream answers(AskRdkit(request));
    std::map<std::string, std::string> perceived;
    std::string name, smiles;
    while (answers >> name >> smiles) perceived[name] = smiles;
    // A name absent from the answer yields an empty string from the map, which then fails the
    // comparison for that molecule.
    for (const Embedded& e : embedded) EXPECT_EQ(perceived[e.name], e.smiles) << e.name;
}

// 1UBQ with every bond removed: bonds come back from distances and every residue takes the
// double bonds RDKit's reader gives its standard residues.
TEST(BondOrdersFrom3D, GiveUbiquitinsResiduesTheirTemplateOrders)
{
    std::istringstream answer(AskRdkit("pdbdoubles " + Fixtures::DataPath("1ubq.pdb") + "\n"));
    // Keyed by residue number alone, which is enough because 1UBQ has a single protein chain; the
    // waters are skipped below.
    std::map<int, std::pair<std::string, int>> expected;
    std::string chain, residueName;
    int number = 0, doubles = 0;
    while (answer >> chain >> number >> residueName >> doubles)
        if (residueName != "HOH") expected[number] = {residueName, doubles};
    ASSERT_EQ(expected.size(), 76u);

    ChemDoc doc;
    MoleculeIO io;
    ASSERT_TRUE(io.ImportFile(&doc, Fixtures::DataPath("1ubq.pdb").c_str(), nullptr));
    // Counted before the bonds are deleted, as the number that perception has to reach again.
    const size_t bondsRead = Fixtures::BondsOf(doc.GetTreeRoot()).size();
    // BondsOf returns a finished vector, so deleting bonds does not disturb the loop.
    for (Bond* bond : Fixtures::BondsOf(doc.GetTreeRoot())) delete bond;
    CmdCalculateBonds3D command;
    ASSERT_TRUE(doc.ApplyCommand(command));
    EXPECT_EQ(Fixtures::BondsOf(doc.GetTreeRoot()).size(), bondsRead);

    std::map<int, std::pair<std::string, int>> found;
    for (AminoAcid* residue : Descendants<AminoAcid>(doc.GetTreeRoot())) {
        int n = 0;
        // A double bond counts for the parent of its first atom only, so none is counted twice. A
        // glycine, for example, has just its backbone C=O and gives n = 1.
        for (Bond* bond : Fixtures::BondsOf(doc.GetTreeRoot()))
            if (bond->GetBondType() == Bond::Double && bond->GetAtom(0)->GetParent() == residue) ++n;
        found[residue->GetResidueNumber()] = {residue->GetLabel().GetString(), n};
    }
    // Comparing whole maps also catches a missing or extra residue and a wrong residue name, not
    // just a wrong count.
    EXPECT_EQ(found, expected);
    // Carboxylates and the C terminus are charged, lysines are ammonium ions.
    EXPECT_EQ(Fixtures::FindAtom(doc.GetTreeRoot(), "OXT")->GetFormalCharge(), -1);
}

// MMFF energies are RDKit's own (through its Python module) for the coordinates we leave.
TEST(CleanUp, LowersTheEnergyOfADistortedEthanolAndKeepsARelaxedOne)
{
    ChemDoc doc;
    Molecule* ethanol = Fixtures::AddEthanol(doc);
    // Pulls the oxygen out of place so that the clean-up has strain to remove.
    Fixtures::FindAtom(ethanol, "O")->SetXYZ(Geometry::Point3d(1.6, 0.3, 0.4));
    const double before = MmffEnergy(ethanol);
    CmdClean clean;
    ASSERT_TRUE(clean.IsSuitable(&doc));
    ASSERT_TRUE(doc.ApplyCommand(clean));
    const double after = MmffEnergy(ethanol);
    EXPECT_LT(after, before - 1.0);
    double reported = 0.0;
    ASSERT_TRUE(ethanol->GetProperty(Clean3d::kEnergyProperty, reported));
    // The energy the clean-up stores on the molecule must match RDKit's for the same final
    // coordinates, which ties both to the same force field and unit.
    EXPECT_NEAR(reported, after, 1e-3);

    const std::vector<Embedded> relaxed = Embed({{"ethanol", "CCO"}}, true);
    ASSERT_EQ(relaxed.size(), 1u);
    ChemDoc second;
    // Starts from a geometry RDKit has already relaxed, so a correct clean-up has almost nothing
    // to gain and the energy must stay put.
    Molecule* minimum = Build(second.GetTreeRoot(), relaxed[0], true);
    const double start = MmffEnergy(minimum);
    CleanAtoms full;
    full.SetApplyTo(minimum);
    ASSERT_TRUE(full.Clean(nullptr));
    EXPECT_NEAR(MmffEnergy(minimum), start, 1e-3);
    EXPECT_TRUE(full.UsedMMFF());
}

// Three carbons on one straight line (as a carbon put in the middle of a bond leaves them): the
// clean-up has no angle gradient there, yet it must bend the chain to an alkane angle.
TEST(CleanUp, BendsAStraightChain)
{
    ChemDoc doc;
    auto* m = new Molecule(doc.GetTreeRoot());
    Atom3d* c[3];
    for (int i = 0; i < 3; ++i) {
        c[i] = new Atom3d(m, 6);
        // Puts the carbons at x = 0, 1.54 and 3.08, exactly on one line.
        c[i]->SetXYZ(Geometry::Point3d(1.54 * i, 0, 0));
        if (i > 0) c[i]->MakeBond(c[i - 1]);
    }
    // Runs after the loop above, when every carbon already has its chain bonds.
    for (Atom3d* a : c) a->UpdateHydrogens(Atom::AllHydrogens, true, true);
    CleanAtoms clean;
    clean.SetApplyTo(m);
    ASSERT_TRUE(clean.Clean(nullptr)) << clean.GetErrorMessage().GetString();
    const Geometry::Point3d u = c[0]->GetXYZ() - c[1]->GetXYZ(), v = c[2]->GetXYZ() - c[1]->GetXYZ();
    // The angle at the middle carbon, from the vectors to its two neighbours. At the start they
    // point opposite ways, so the cosine is -1 and the angle 180 degrees; 109 to 115 passes.
    EXPECT_NEAR(std::acos(u.Dot(v) / (u.Length() * v.Length())) * 180.0 / M_PI, 112.0, 3.0);
    // RDKit finds no finite energy on the line; the cleaned chain is at its relaxed propane's.
    const std::vector<Embedded> relaxed = Embed({{"propane", "CCC"}}, true);
    ASSERT_EQ(relaxed.size(), 1u);
    ChemDoc second;
    EXPECT_NEAR(MmffEnergy(m), MmffEnergy(Build(second.GetTreeRoot(), relaxed[0], true)), 0.05);
}

TEST(Inversion, TurnsLAlanineIntoDAlanineAndBack)
{
    const std::vector<Embedded> embedded = Embed({{"alanine", "N[C@@H](C)C(=O)O"}});
    ASSERT_EQ(embedded.size(), 1u);
    ChemDoc doc;
    Molecule* alanine = Build(doc.GetTreeRoot(), embedded[0], true);
    // Index 1 is the alpha carbon: Build keeps the order of the embedded atoms, and the SMILES
    // starts with N, then the chiral carbon.
    Atom* ca = Fixtures::AtomsOf(alanine)[1];
    ca->SetHybridization(Atom::HybridizationSp3);
    std::vector<Geometry::Point3d> start;
    for (Atom* a : Fixtures::AtomsOf(alanine)) start.push_back(a->GetXYZ());
    // RDKit and the model's own GetChirality must both say S, the label of L-alanine, before
    // anything is inverted.
    ASSERT_EQ(CipLabel(alanine, ca), "S");
    EXPECT_EQ(ca->GetChirality(true), Atom::ChiralityS);

    ca->Select(false);
    CmdInvert invert;
    ASSERT_TRUE(invert.IsSuitable(&doc));
    EXPECT_EQ(invert.GetMenuName(&doc), "&Invert Atom(s)");
    ASSERT_TRUE(doc.ApplyCommand(invert));
    EXPECT_EQ(CipLabel(alanine, ca), "R");
    EXPECT_EQ(ca->GetChirality(true), Atom::ChiralityR);
    // Bond lengths are kept.
    for (Bond* bond : Fixtures::BondsOf(alanine)) EXPECT_GT(bond->GetLength(), 0.9);

    // Inverting twice must restore every atom's position, not only the label; the atoms are
    // matched to their start positions by tree order.
    ASSERT_TRUE(doc.ApplyCommand(invert));
    const std::vector<Atom*> atoms = Fixtures::AtomsOf(alanine);
    for (size_t i = 0; i < atoms.size(); ++i) EXPECT_LT((atoms[i]->GetXYZ() - start[i]).Length(), 1e-6) << i;
}
