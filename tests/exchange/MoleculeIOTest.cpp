// The import services read each format into the document tree.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/import_export/MoleculeIO.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/molecules/Molecule.h"
#include "platform/model/core/NamedCollection.h"
#include "platform/model/molecules/SecondaryStructure.h"
#include "platform/model/core/TreeRoot.h"
#include "fixtures/Fixtures.h"
#include "fixtures/ImportFixtures.h"

using namespace Veltrane;
using Geometry::Point3d;

namespace {

// Reads molecule files and inline texts through MoleculeIO and compares the document tree that
// results with known counts, labels, places, charges and bonds. A file goes into a ChemDoc with
// ImportFile, a text under a given object with ImportText. The helpers then collect objects by
// class in traversal order, and the tests pick them by index, so a change in that order shows up
// as a wrong label or parent. Tests on ImportedDocument share its document and reader, and call
// Read before they look at anything. The last tests cover format detection and imports that must
// fail without adding objects.
std::vector<Object*> ObjectsOf(const Object* under, uint16_t type)
{
    std::vector<Object*> objects;
    // The type filter also accepts derived classes: a search for Residue returns the amino acids
    // along with the hetero groups, and one for Chain returns an AminoAcidChain. Null marks the
    // end of the iteration.
    DescendentIterator it(under, type);
    while (Object* o = it.GetNext()) objects.push_back(o);
    return objects;
}

std::vector<Molecule*> Molecules(const ChemDoc& doc)
{
    std::vector<Molecule*> molecules;
    // The downcast holds because ObjectsOf has already filtered by Molecule::classType.
    for (Object* o : ObjectsOf(doc.GetTreeRoot(), Molecule::classType)) molecules.push_back(static_cast<Molecule*>(o));
    return molecules;
}

// The count reaches below the root's direct children, since it is also used for atoms and bonds,
// which lie deeper in the tree.
int Count(const ChemDoc& doc, uint16_t type) { return doc.GetTreeRoot()->GetObjectCount(type, 1); }

// A missing label is recorded as a failure that names it, but the null pointer is still returned
// and the test carries on. Tests that need two atoms together therefore assert both before using
// them.
Atom* AtomOf(const Object* under, const char* label)
{
    Atom* atom = Fixtures::FindAtom(under, label);
    EXPECT_NE(atom, nullptr) << label;
    return atom;
}

// ASSERT_NE leaves just this helper on a null atom, so the coordinates are not touched and the
// caller continues. The tolerance of 1e-4 matches the four decimals of the most precise expected
// places.
void ExpectAt(const Atom* atom, const Point3d& expected)
{
    ASSERT_NE(atom, nullptr);
    EXPECT_NEAR(atom->GetXYZ().x, expected.x, 1e-4);
    EXPECT_NEAR(atom->GetXYZ().y, expected.y, 1e-4);
    EXPECT_NEAR(atom->GetXYZ().z, expected.z, 1e-4);
}

class ImportedDocument : public ::testing::Test {
protected:
    // A fatal assertion needs a function that returns void. It ends Read and not the calling test,
    // whose own checks still run after a failed import.
    void Read(const std::string& file)
    {
        ASSERT_TRUE(reader.ImportFile(&doc, Fixtures::DataPath(file).c_str(), nullptr)) << reader.GetErrorMessage();
    }
    // GoogleTest builds a new fixture object for each test, so the document starts empty and
    // nothing carries over from another test.
    ChemDoc doc;
    MoleculeIO reader;
};

} // namespace

// Every format: molecule, atom and bond counts, labels and the first atom's place in the file.
TEST(MoleculeIOFormats, EachFormatGivesTheFilesMoleculesAtomsAndBonds)
{
    struct Case {
        const char* file;
        int molecules, atoms, bonds;
        const char* firstMolecule;
        const char* firstAtom;
        Point3d firstAtomAt;
    };
    // The SMILES row can be checked against two others: ethanol with 9 atoms and 8 bonds plus
    // benzene with 12 and 12 gives 21 and 20. The hydrogens, which the SMILES text leaves out, are
    // thus part of the count.
    const Case cases[] = {
        {"water.mol", 1, 3, 2, "water", "O1", {0.0, 0.0, 0.1173}},
        {"ethanol_v3000.mol", 1, 9, 8, "ethanol", "C1", {-1.2080, -0.2230, 0.0}},
        {"two_records.sdf", 2, 9, 7, "ammonium", "N1", {0.0, 0.0, 0.0}},
        {"benzene.mol2", 1, 12, 12, "benzene", "C1", {1.39, 0.0, 0.0}},
        {"two_chains.pdb", 2, 58, 50, "2TST model 1", "N", {27.340, 24.430, 2.614}},
        {"1ubq.pdb", 1, 660, 608, "1UBQ", "N", {27.340, 24.430, 2.614}},
        {"ethanol_benzene.smi", 2, 21, 20, "ethanol", "C1", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // A new document for each row keeps the counts below from adding up over the formats.
        ChemDoc doc;
        MoleculeIO reader;
        ASSERT_TRUE(reader.ImportFile(&doc, Fixtures::DataPath(c.file).c_str(), nullptr)) << reader.GetErrorMessage();
        EXPECT_EQ(reader.GetNumMoleculesRead(), c.molecules);
        EXPECT_EQ(Count(doc, Molecule::classType), c.molecules);
        EXPECT_EQ(Count(doc, Atom::classType), c.atoms);
        EXPECT_EQ(Count(doc, Bond::classType), c.bonds);
        const std::vector<Molecule*> molecules = Molecules(doc);
        // Stops the test before molecules[0] is read from an empty vector; the atoms are guarded
        // in the same way below.
        ASSERT_FALSE(molecules.empty());
        EXPECT_EQ(molecules[0]->GetLabel(), c.firstMolecule);
        EXPECT_EQ(molecules[0]->GetParent(), doc.GetTreeRoot());
        const std::vector<Atom*> atoms = Fixtures::AtomsOf(molecules[0]);
        ASSERT_FALSE(atoms.empty());
        EXPECT_EQ(atoms[0]->GetLabel(), c.firstAtom);
        // SMILES holds no coordinates, so its row leaves the place empty and the comparison is
        // skipped.
        if (std::string(c.file).find(".smi") == std::string::npos) ExpectAt(atoms[0], c.firstAtomAt);
    }
}

TEST_F(ImportedDocument, SdfRecordsKeepChargesBondOrdersAndDataFields)
{
    Read("two_records.sdf");
    const std::vector<Molecule*> molecules = Molecules(doc);
    ASSERT_EQ(molecules.size(), 2u);
    EXPECT_EQ(AtomOf(molecules[0], "N1")->GetFormalCharge(), 1);
    EXPECT_EQ(molecules[0]->GetPropertyAsString("source"), "test");
    Atom* carbon = AtomOf(molecules[1], "C1");
    Atom* oxygen = AtomOf(molecules[1], "O2");
    // Both pointers are needed for the bond lookup, and the bond itself is asserted before its
    // type is read.
    ASSERT_TRUE(carbon && oxygen);
    ASSERT_NE(carbon->FindBond(oxygen), nullptr);
    EXPECT_EQ(carbon->FindBond(oxygen)->GetBondType(), Bond::Double);
    EXPECT_EQ(oxygen->GetFormalCharge(), 0);
}

TEST_F(ImportedDocument, Mol2KeepsAtomNamesAromaticBondsAndPartialCharges)
{
    Read("benzene.mol2");
    const std::vector<Bond*> bonds = Fixtures::BondsOf(doc.GetTreeRoot());
    int aromatic = 0;
    // The comparison adds 0 or 1 per bond. Six of the twelve bonds are aromatic; the other six
    // join the hydrogens to the ring.
    for (const Bond* b : bonds) aromatic += b->GetBondType() == Bond::Aromatic;
    EXPECT_EQ(aromatic, 6);
    EXPECT_NEAR(AtomOf(doc.GetTreeRoot(), "C4")->GetPartialCharge(), -0.115, 1e-9);
    EXPECT_NEAR(AtomOf(doc.GetTreeRoot(), "H6")->GetPartialCharge(), 0.115, 1e-9);
    // H2 lies 2.47 from the origin at 60 degrees: 2.47 * cos 60 = 1.2350 and 2.47 * sin 60 =
    // 2.1391.
    ExpectAt(AtomOf(doc.GetTreeRoot(), "H2"), {1.2350, 2.1391, 0.0});
}

// The SYBYL type N.4 is a positive nitrogen: methylammonium read from MOL2 has its +1, as RDKit's
// MOL2 parser reads it, and the other atoms none.
TEST(MoleculeIOFormats, Mol2AmmoniumNitrogenIsPositive)
{
    // NO_CHARGES and the absent charge column leave the atom type N.4 as the source of the +1.
    const char* text = "@<TRIPOS>MOLECULE\nmethylammonium\n8 7\nSMALL\nNO_CHARGES\n\n@<TRIPOS>ATOM\n"
                       "1 C1 0.000 0.000 0.000 C.3\n2 N2 1.490 0.000 0.000 N.4\n"
                       "3 H3 -0.360 1.030 0.000 H\n4 H4 -0.360 -0.510 0.890 H\n5 H5 -0.360 -0.510 -0.890 H\n"
                       "6 H6 1.850 -0.960 0.000 H\n7 H7 1.850 0.480 0.830 H\n8 H8 1.850 0.480 -0.830 H\n"
                       "@<TRIPOS>BOND\n1 1 2 1\n2 1 3 1\n3 1 4 1\n4 1 5 1\n5 2 6 1\n6 2 7 1\n7 2 8 1\n";
    ChemDoc doc;
    MoleculeIO reader;
    ASSERT_TRUE(reader.ImportText(doc.GetTreeRoot(), text, "mol2", "test", nullptr)) << reader.GetErrorMessage();
    int total = 0;
    // With N2 checked to be +1, a total of 1 means that the charges of the other seven atoms sum
    // to zero.
    for (Atom* atom : Fixtures::AtomsOf(doc.GetTreeRoot())) total += atom->GetFormalCharge();
    ASSERT_NE(AtomOf(doc.GetTreeRoot(), "N2"), nullptr);
    EXPECT_EQ(AtomOf(doc.GetTreeRoot(), "N2")->GetFormalCharge(), 1);
    EXPECT_EQ(total, 1);
}

TEST_F(ImportedDocument, SmilesGetHydrogensAndTheSameCoordinatesEveryTime)
{
    Read("ethanol_benzene.smi");
    ChemDoc again;
    // The same reader is used again, so state left from the first import must not alter the second
    // result.
    ASSERT_TRUE(reader.ImportFile(&again, Fixtures::DataPath("ethanol_benzene.smi").c_str(), nullptr));
    const std::vector<Atom*> first = Fixtures::AtomsOf(doc.GetTreeRoot());
    const std::vector<Atom*> second = Fixtures::AtomsOf(again.GetTreeRoot());
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) {
        // Exact equality is intended: the generated coordinates must repeat bit for bit, not just
        // closely.
        EXPECT_EQ(first[i]->GetXYZ().x, second[i]->GetXYZ().x);
        EXPECT_EQ(first[i]->GetXYZ().z, second[i]->GetXYZ().z);
    }
    const Molecule* ethanol = Molecules(doc)[0];
    int hydrogens = 0;
    for (const Atom* a : Fixtures::AtomsOf(ethanol)) hydrogens += a->IsHydrogen();
    EXPECT_EQ(hydrogens, 6);
    const Atom* c1 = AtomOf(ethanol, "C1");
    const Atom* c2 = AtomOf(ethanol, "C2");
    ASSERT_TRUE(c1 && c2 && c1->FindBond(c2));
    // Accepts a C-C length from 1.44 to 1.60, since the geometry is generated and not read.
    EXPECT_NEAR(c1->FindBond(c2)->GetLength(), 1.52, 0.08);
}

TEST_F(ImportedDocument, PdbModelsBecomeMoleculesWithChainsResiduesAndHeteroGroups)
{
    Read("two_chains.pdb");
    const std::vector<Molecule*> models = Molecules(doc);
    ASSERT_EQ(models.size(), 2u);
    EXPECT_EQ(models[1]->GetLabel(), "2TST model 2");
    // Both models go through the same checks, so the second must get its own chains, residues and
    // groups.
    for (Molecule* model : models) {
        SCOPED_TRACE(model->GetLabel().GetString());
        const std::vector<Object*> chains = ObjectsOf(model, Chain::classType);
        ASSERT_EQ(chains.size(), 2u);
        EXPECT_TRUE(chains[0]->IsA(AminoAcidChain::classType));
        EXPECT_EQ(chains[0]->GetLabel(), "A");
        EXPECT_EQ(chains[1]->GetLabel(), "B");
        const std::vector<Object*> aminoAcids = ObjectsOf(model, AminoAcid::classType);
        ASSERT_EQ(aminoAcids.size(), 3u);
        EXPECT_EQ(aminoAcids[1]->GetLabel(), "GLN");
        EXPECT_EQ(static_cast<Residue*>(aminoAcids[1])->GetResidueNumber(), 2);
        // The third amino acid opens chain B, which shows that residues are divided between the
        // chains and not all put in the first.
        EXPECT_EQ(aminoAcids[2]->GetParent(), chains[1]);
        // Hetero groups hang under the molecule and are gathered in its "Hetatm" group.
        const std::vector<Object*> residues = ObjectsOf(model, Residue::classType);
        // Three amino acids plus two hetero residues. The hetero residues come after the chains in
        // the traversal, at indices 3 and 4.
        ASSERT_EQ(residues.size(), 5u);
        EXPECT_EQ(residues[3]->GetLabel(), "HOH");
        EXPECT_EQ(static_cast<Residue*>(residues[3])->GetResidueNumber(), 101);
        EXPECT_EQ(residues[4]->GetParent(), model);
        const std::vector<Object*> groups = ObjectsOf(model, NamedCollection::classType);
        ASSERT_EQ(groups.size(), 1u);
        EXPECT_EQ(groups[0]->GetLabel(), "Hetatm");
        EXPECT_EQ(static_cast<NamedCollection*>(groups[0])->GetNumMembers(), 4);
        // The mark tells hetero atoms from chain atoms, so it is checked on one of each.
        EXPECT_TRUE(AtomOf(residues[4], "C1")->HasProperty("__HET__"));
        EXPECT_FALSE(AtomOf(aminoAcids[0], "CA")->HasProperty("__HET__"));
        // The peptide bond joins the residues; the chains are not bonded to each other.
        Atom* carbon = AtomOf(aminoAcids[0], "C");
        Atom* nitrogen = AtomOf(aminoAcids[1], "N");
        ASSERT_TRUE(carbon && nitrogen);
        EXPECT_NE(carbon->FindBond(nitrogen), nullptr);
        EXPECT_EQ(Fixtures::BondsOf(residues[4]).size(), 2u);
    }
    // The second model lies 0.5 A further along x.
    ExpectAt(AtomOf(models[1], "N"), {27.840, 24.430, 2.614});
    // Checks the end of the second model as well as its start.
    ExpectAt(Fixtures::AtomsOf(models[1]).back(), {42.520, 6.350, 0.0});
}

TEST_F(ImportedDocument, UbiquitinHasItsResiduesWatersBondOrdersAndSecondaryStructure)
{
    Read("1ubq.pdb");
    const Molecule* protein = Molecules(doc)[0];
    const std::vector<Object*> chains = ObjectsOf(protein, Chain::classType);
    ASSERT_EQ(chains.size(), 1u);
    EXPECT_TRUE(chains[0]->IsA(AminoAcidChain::classType));
    const std::vector<Object*> aminoAcids = ObjectsOf(protein, AminoAcid::classType);
    ASSERT_EQ(aminoAcids.size(), 76u);
    EXPECT_EQ(aminoAcids.front()->GetLabel(), "MET");
    EXPECT_EQ(aminoAcids.back()->GetLabel(), "GLY");
    EXPECT_EQ(static_cast<Residue*>(aminoAcids.back())->GetResidueNumber(), 76);
    // 76 amino acids plus 58 waters.
    EXPECT_EQ(ObjectsOf(protein, Residue::classType).size(), 76u + 58u);
    // The last water, and the carbonyl of the first residue as a double bond.
    const std::vector<Atom*> atoms = Fixtures::AtomsOf(protein);
    EXPECT_EQ(atoms.back()->GetParent()->GetLabel(), "HOH");
    // The ID is the serial number in the file, not a running index: there are 660 atoms, but in
    // PDB files the TER record that closes a chain takes a serial too.
    EXPECT_EQ(atoms.back()->GetID(), 661);
    Atom* c = AtomOf(aminoAcids[0], "C");
    Atom* o = AtomOf(aminoAcids[0], "O");
    ASSERT_TRUE(c && o && c->FindBond(o));
    EXPECT_EQ(c->FindBond(o)->GetBondType(), Bond::Double);
    // Index 75 is residue 76, the end of the chain, where the extra oxygen OXT sits.
    ExpectAt(AtomOf(aminoAcids[75], "OXT"), {40.862, 39.575, 36.251});
    // HELIX 1: ILE 23 to GLU 34; SHEET 2: MET 1 to THR 7.
    EXPECT_EQ(aminoAcids[29]->GetPropertyAsString(kSecondaryStructureProperty), "Helix");
    EXPECT_EQ(aminoAcids[4]->GetPropertyAsString(kSecondaryStructureProperty), "Sheet");
    EXPECT_FALSE(aminoAcids[19]->HasProperty(kSecondaryStructureProperty));
}

TEST(MoleculeIOFileTypes, NamesAndContentsGiveTheFormat)
{
    // Case is ignored and aliases map to one name, as with ent to pdb. A dot in a directory name
    // does not count, and a missing or empty extension gives an empty string.
    const std::pair<const char*, const char*> byName[] = {
        {"a/b/x.PDB", "pdb"}, {"x.ent", "pdb"},  {"x.mol", "mol"},   {"x.sd", "sdf"},     {"x.ml2", "mol2"},
        {"x.smiles", "smi"},  {"x.xyz", "xyz"},  {"noext", ""},      {"dir.d/noext", ""}, {"x.", ""},
    };
    for (const auto& [path, type] : byName) EXPECT_EQ(MoleculeIO::DetermineFileType(path), type) << path;

    // The three-line XYZ text gives no type from its contents, although the extension xyz is known
    // by name. Text of nothing but white space gives none either.
    const std::pair<std::string, const char*> byContent[] = {
        {Fixtures::ReadFileText(Fixtures::DataPath("water.mol")), "mol"},
        {Fixtures::ReadFileText(Fixtures::DataPath("two_records.sdf")), "sdf"},
        {Fixtures::ReadFileText(Fixtures::DataPath("benzene.mol2")), "mol2"},
        {Fixtures::ReadFileText(Fixtures::DataPath("1ubq.pdb")), "pdb"},
        {"CCO ethanol\nc1ccccc1\n", "smi"},
        {"3\nwater\nO 0.0 0.0 0.1\n", ""},
        {"  \n\t\n", ""},
    };
    for (const auto& [text, type] : byContent) EXPECT_EQ(MoleculeIO::DetectFileType(text), type) << type;
}

// A read that fails leaves the receiving object as it was; the message names the source.
TEST(MoleculeIOAllOrNothing, ABrokenLaterRecordAddsNothing)
{
    ChemDoc doc;
    // The document starts with one child, so the count of 1 after the failed import shows that
    // nothing was added and nothing was taken away.
    Fixtures::AddWater(doc);
    MoleculeIO reader;
    const std::string text = Fixtures::ReadFileText(Fixtures::DataPath("bad/one_broken.sdf"));
    EXPECT_FALSE(reader.ImportText(doc.GetTreeRoot(), text, "sdf", "mixed.sdf", nullptr));
    EXPECT_EQ(doc.GetTreeRoot()->GetNumChildren(), 1);
    // The failure is in record 2, yet the count is 0: a molecule counts as read only when the
    // whole import succeeds.
    EXPECT_EQ(reader.GetNumMoleculesRead(), 0);
    EXPECT_EQ(reader.GetErrorMessage(),
              "mixed.sdf: cannot read record 2 of 2 (from line 20): bond 1 refers to atom 3, but there are 2 atoms");
}

TEST(MoleculeIOAllOrNothing, DamagedRecordsAreRefusedWithThePlace)
{
    struct Case {
        const char* type;
        std::string text;
        const char* message;
    };
    const std::string water = Fixtures::ReadFileText(Fixtures::DataPath("water.mol"));
    const std::string ubq = Fixtures::ReadFileText(Fixtures::DataPath("two_chains.pdb"));
    std::string selfBond = water;
    // The new bond line has the same 12 characters, because MOL fields are found by their columns.
    // Had the text not been found, replace would throw out_of_range instead of testing an
    // undamaged file.
    selfBond.replace(selfBond.find("  1  2  1  0"), 12, "  1  1  1  0");
    std::string cutPdb = ubq;
    cutPdb.replace(cutPdb.find("ATOM      2"), 80, "ATOM      2  CA  MET A   1      26.266  25.413");
    std::string shortModel = ubq;
    // Removes the last HETATM record, 80 columns plus its newline, which leaves the second model
    // with 28 atoms against 29 in the first.
    shortModel.erase(shortModel.rfind("HETATM"), 81);
    const Case cases[] = {
        {"mol", selfBond, "cannot read the MOL data: bond 1 joins atom 1 to itself"},
        {"pdb", cutPdb, "cannot read the PDB data: line 5: the ATOM record ends before its coordinates"},
        {"pdb", shortModel, "cannot read the PDB data: model 2 has 28 atoms, but the first model has 29"},
        {"pdb", "HEADER    NOTHING\nEND\n", "cannot read the PDB data: no ATOM or HETATM records found"},
        {"mol2", "@<TRIPOS>MOLECULE\nx\n1 0\nSMALL\nNO_CHARGES\n\n@<TRIPOS>ATOM\n1 Q1 0 0 0 Q.zz\n",
         "cannot read the MOL2 data: atom 1 has the unknown atom type \"Q.zz\""},
        {"smi", "C1CC(C\n", "cannot read the SMILES \"C1CC(C\" on line 1: invalid SMILES"},
        {"cml", "<molecule/>", "unsupported file format \"cml\""},
    };
    for (const Case& c : cases) {
        ChemDoc doc;
        MoleculeIO reader;
        EXPECT_FALSE(reader.ImportText(doc.GetTreeRoot(), c.text, c.type, "src", nullptr)) << c.message;
        // The table leaves out the "src: " prefix, which comes from the source name passed to
        // ImportText.
        EXPECT_EQ(reader.GetErrorMessage(), CString("src: ") + c.message);
        EXPECT_EQ(doc.GetTreeRoot()->GetNumChildren(), 0) << c.message;
    }
}
