// Scheme names, the dialog lists gathered from the tree, the protein targets and the
// colour-by-index reset.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "coloring/ColorByIndex.h"
#include "coloring/ColorSchemeLists.h"
#include "coloring/ColorSchemeNames.h"
#include "platform/model/presentation/ColorSchemes.h"
#include "fixtures/Fixtures.h"

using namespace Veltrane;
namespace Coloring = Veltrane_Commands::Coloring;

namespace {

std::vector<std::string> Names(const CStringArray& names)
{
    std::vector<std::string> out;
    for (const CString& n : names) out.push_back(n.str());
    return out;
}

// Asks the model for the names the Atom class offers instead of spelling them out, so the tests
// below check what the list functions add to that set and in what order.
std::vector<std::string> AtomClassSchemes()
{
    CStringArray names;
    GetClassColorSchemes(Atom::classType, names);
    return Names(names);
}

TEST(ColoringNames, EveryEnumerationAndItsEnds)
{
    // The rows pair a function with an enumeration value. Each of the six functions has a row past
    // its range that must give an empty string, for example 13 for atoms, where 12 is still
    // Residue; -1 covers the lower side.
    struct Case {
        CString (*name)(int);
        int value;
        const char* expected;
    } cases[] = {
        {Coloring::GetAtomColorSchemeName, 0, "Carbons Only"},
        {Coloring::GetAtomColorSchemeName, 8, "Partial Charge"},
        {Coloring::GetAtomColorSchemeName, 12, "Residue"},
        {Coloring::GetAtomColorSchemeName, 13, ""},
        {Coloring::GetAtomColorSchemeName, -1, ""},
        {Coloring::GetAminoAcidChainColorSchemeName, 2, "N-to-C Terminal"},
        {Coloring::GetAminoAcidChainColorSchemeName, 3, "pKa"},
        {Coloring::GetAminoAcidChainColorSchemeName, 8, "Molecule"},
        {Coloring::GetAminoAcidChainColorSchemeName, 9, ""},
        {Coloring::GetNucleicAcidChainColorSchemeName, 1, "Base Type"},
        {Coloring::GetNucleicAcidChainColorSchemeName, 4, "NucleicAcidChain"},
        {Coloring::GetNucleicAcidChainColorSchemeName, 5, ""},
        {Coloring::GetBindingSiteColorSchemeName, 2, "Site"},
        {Coloring::GetBindingSiteColorSchemeName, 3, ""},
        {Coloring::GetSurfaceColorSchemeName, 2, "Interpolated Charge"},
        {Coloring::GetSurfaceColorSchemeName, 4, ""},
        {Coloring::GetSpectrumName, 0, "Black-White"},
        {Coloring::GetSpectrumName, 11, "White-Black"},
        {Coloring::GetSpectrumName, 12, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(c.expected, c.name(c.value).str()) << c.expected << " " << c.value;
    // This constant has to stay the same text as the name returned for value 4 in the table above.
    EXPECT_STREQ("NucleicAcidChain", Coloring::NucleicAcidChainSchemeName);
}

TEST(ColoringLists, ObjectsOfferEachSchemeOncePerCall)
{
    ChemDoc doc;
    Molecule* water = Fixtures::AddWater(doc);
    OrdCollection atoms;
    for (Atom* a : Fixtures::AtomsOf(water)) atoms.Add(a);

    CStringArray out;
    Coloring::MakeSchemeList(atoms, out);
    // Water's three atoms offer the same class schemes, yet the result equals a single copy of the
    // class list.
    EXPECT_EQ(AtomClassSchemes(), Names(out));

    CStringArray withElement;
    // The list starts with one Element of the caller's own. The call adds its own one, giving two:
    // duplicates are dropped among the names of one call, not against what the caller passed in.
    withElement.Add("Element");
    Coloring::MakeSchemeList(atoms, withElement);
    int elements = 0;
    for (const CString& n : withElement) elements += n == "Element";
    EXPECT_EQ(2, elements) << "a name that stood there before is not looked at";

    CStringArray mapSchemes;
    Coloring::MakeColorMappableSchemeList(atoms, mapSchemes);
    EXPECT_EQ((std::vector<std::string>{"Partial Charge", "Isotropic Displacement"}), Names(mapSchemes));
}

TEST(ColoringLists, TreeWalkTakesTheFirstMatchingChildOfEachContainer)
{
    ChemDoc doc;
    Fixtures::AddWater(doc);
    Molecule* ethanol = Fixtures::AddEthanol(doc);
    // Only the first atom of each molecule contributes: a scheme held by a later atom is unseen.
    Fixtures::FindAtom(ethanol, "C2")->SetColorSchemeWrapper(ColorSchemeWrapper(ColorSchemeNamed("Later")));
    // Child 0 is the first atom met in ethanol, so its scheme name is appended after the class
    // names, while the one on C2 must not appear.
    ethanol->GetChild(0)->SetColorSchemeWrapper(ColorSchemeWrapper(ColorSchemeNamed("First")));

    CStringArray out;
    Coloring::MakeSchemeList(doc.GetTreeRoot(), Atom::classType, Atom3d::classType, out);
    std::vector<std::string> expected = AtomClassSchemes();
    expected.push_back("First");
    EXPECT_EQ(expected, Names(out));

    CStringArray assembled;
    Coloring::SchemeListAssembler(doc.GetTreeRoot(), Atom::classType, Atom3d::classType).Assemble(assembled);
    EXPECT_EQ(expected, Names(assembled));

    CStringArray mapped;
    Coloring::ColorMappableSchemeListAssembler(doc.GetTreeRoot(), Atom::classType, Atom3d::classType).Assemble(mapped);
    EXPECT_EQ((std::vector<std::string>{"Partial Charge", "Isotropic Displacement"}), Names(mapped));

    CStringArray none;
    // A null root and a document without atoms both add nothing. The class schemes are offered
    // through a matching object, so none of them shows up here.
    Coloring::MakeSchemeList(nullptr, Atom::classType, Atom3d::classType, none);
    ChemDoc empty;
    Coloring::MakeSchemeList(empty.GetTreeRoot(), Atom::classType, Atom3d::classType, none);
    EXPECT_EQ(0, none.GetSize());
}

TEST(ColoringLists, BuildSchemeListOffersPrototypesThenObjects)
{
    ChemDoc doc;
    Molecule* peptide = Fixtures::AddTripeptide(doc);
    CStringArray out;
    Coloring::BuildSchemeList(doc.GetTreeRoot(), AminoAcidChain::classType, out);
    EXPECT_EQ((std::vector<std::string>{"CAlpha", "Hydrophobicity", "N-to-C Terminal", "pKa", "Residue",
                                        "Secondary Type", "AminoAcidChain", "Cell", "Molecule", "Custom"}),
              Names(out));
    // A prototype is looked up by class name. It must exist before the next line dereferences it,
    // and an unknown or null name gives null.
    ASSERT_NE(nullptr, Object::FindClassInstance("AminoAcidChain"));
    EXPECT_TRUE(Object::FindClassInstance("AminoAcidChain")->IsA(Chain::classType));
    EXPECT_EQ(nullptr, Object::FindClassInstance("NoSuchClass"));
    EXPECT_EQ(nullptr, Object::FindClassInstance(nullptr));
    (void)peptide;
}

TEST(ColoringLists, PropertyListsWithAndWithoutTheSchemes)
{
    ChemDoc doc;
    Molecule* m1 = Fixtures::AddWater(doc);
    Molecule* m2 = Fixtures::AddWater(doc);
    m1->SetProperty("b", 1.0);
    m1->SetProperty("a", 2.0);
    // The name b is on both molecules and B on the second alone, so the lists show that repeats
    // are dropped and that case counts.
    m2->SetProperty("B", 3L);
    m2->SetProperty("b", 4.0);
    OrdCollection molecules;
    molecules.Add(m1);
    molecules.Add(m2);

    CStringArray raw;
    Coloring::MakeColorMappablePropertyList(doc.GetTreeRoot(), molecules, ClassTypeArray(), raw);
    EXPECT_EQ((std::vector<std::string>{"b", "a", "B"}), Names(raw)) << "as the model returns them";

    CStringArray schemes, mapSchemes, out;
    // Listing a as a scheme removes the property of that name. The two left come back sorted, B
    // before b, whereas the raw list has b first.
    schemes.Add("a");
    Coloring::MakeColorMappablePropertyListExcludingSchemes(doc.GetTreeRoot(), molecules, ClassTypeArray(), schemes,
                                                            mapSchemes, out);
    EXPECT_EQ((std::vector<std::string>{"B", "b"}), Names(out));

    // Through the atoms: intrinsic names, and the molecule's properties when Molecule is asked for.
    OrdCollection atoms;
    for (Atom* a : Fixtures::AtomsOf(m1)) atoms.Add(a);
    CStringArray fromAtoms, noSchemes;
    const ClassTypeArray types{Molecule::classType};
    // Empty scheme lists exclude nothing, so Partial Charge stays although it is also a scheme
    // name. B is absent because the atoms come from the first molecule, which has just a and b.
    Coloring::ColorMappablePropertyListAssembler(doc.GetTreeRoot(), atoms, types).Assemble(noSchemes, noSchemes,
                                                                                           fromAtoms);
    EXPECT_EQ((std::vector<std::string>{"Atomic Number", "Formal Charge", "Partial Charge", "a", "b"}),
              Names(fromAtoms));
}

TEST(ColoringSchemeTests, WrapperKinds)
{
    const ColorMapParameters p;
    // The kinds overlap: an atomic or a grid scheme also counts as a colour-map scheme. Partial
    // Charge counts as one too, while Element and an empty wrapper are none of the three.
    struct Case {
        ColorSchemeWrapper wrapper;
        bool atomic, colorMap, grid;
    } cases[] = {
        {ColorSchemeWrapper(), false, false, false},
        {ColorSchemeWrapper(ColorSchemeElement()), false, false, false},
        {ColorSchemeWrapper(ColorMapColorScheme("Score", p)), false, true, false},
        {ColorSchemeWrapper(ColorSchemePartialCharge(p)), false, true, false},
        {ColorSchemeWrapper(AtomicColorScheme(p, "Charge")), true, true, false},
        {ColorSchemeWrapper(GridColorScheme(p, "map")), false, true, true},
    };
    for (const Case& c : cases) {
        const CString name = c.wrapper.GetColorSchemeName();
        EXPECT_EQ(c.atomic, Coloring::IsAtomicColorScheme(c.wrapper)) << name;
        EXPECT_EQ(c.colorMap, Coloring::IsColorMapColorScheme(c.wrapper)) << name;
        EXPECT_EQ(c.grid, Coloring::IsGridColorScheme(c.wrapper)) << name;
    }
}

TEST(ColoringTargets, AminoAcidChainsAndResidues)
{
    ChemDoc doc;
    Molecule* peptide = Fixtures::AddTripeptide(doc);
    Fixtures::AddWater(doc);
    auto* chain = static_cast<TreeNode*>(peptide->GetChild(0));
    OrdCollection chains, residues;
    Coloring::GetAminoAcidChainApplicableObjects(doc.GetTreeRoot(), chains, residues);
    EXPECT_EQ(1, chains.GetSize());
    EXPECT_EQ(3, residues.GetSize());

    chain->GetChild(1)->Select(true);
    Coloring::GetAminoAcidChainApplicableObjects(doc.GetTreeRoot(), chains, residues);
    EXPECT_EQ(0, chains.GetSize()) << "outputs are emptied and only selected objects are taken";
    ASSERT_EQ(1, residues.GetSize());
    EXPECT_EQ(chain->GetChild(1), residues.GetAt(0));

    // The residue stays selected, but hiding the molecule above it is enough to leave it out.
    peptide->SetInvisible(true);
    Coloring::GetAminoAcidChainApplicableObjects(doc.GetTreeRoot(), chains, residues);
    EXPECT_EQ(0, residues.GetSize());

    // The previous call left this list empty, so the chain is put in as a marker that would vanish
    // if a null root still cleared the outputs.
    residues.Add(chain);
    Coloring::GetAminoAcidChainApplicableObjects(nullptr, chains, residues);
    EXPECT_EQ(1, residues.GetSize()) << "a null root leaves the outputs as they were";
}

TEST(ColoringReset, EmptiesOneTableUnderTheWriteLock)
{
    ChemDoc doc;
    ColorByIndexTables* tables = ColorByIndexTables::GetInstance(doc.GetTreeRoot(), true);
    // Asking for a colour also enters the name in the table, so after these calls General holds
    // two entries and AminoAcid one.
    tables->GetColor(ColorByIndexTables::General, "one");
    tables->GetColor(ColorByIndexTables::General, "two");
    tables->GetColor("AminoAcid", "ALA");
    // Counted after the tables are filled, so the difference below belongs to the reset alone.
    const int locksBefore = tables->GetWriteLockCount();

    Coloring::ResetColorByIndex(doc.GetTreeRoot());
    EXPECT_EQ(0, tables->GetSize(ColorByIndexTables::General));
    EXPECT_EQ(1, tables->GetSize("AminoAcid"));
    EXPECT_EQ(locksBefore + 1, tables->GetWriteLockCount());
    EXPECT_FALSE(tables->IsWriteLocked()) << "the lock is released";
    // Before the reset this name was the second one entered. Now it is the first to ask, so it
    // receives palette colour 0.
    EXPECT_EQ(ColorByIndexTables::GetPaletteColor(0), tables->GetColor(ColorByIndexTables::General, "two"));

    Coloring::ResetColorByIndex(doc.GetTreeRoot(), "AminoAcid");
    EXPECT_EQ(0, tables->GetSize("AminoAcid"));
    // A null root must be accepted without a crash; there is no result to compare.
    Coloring::ResetColorByIndex(nullptr);
}

} // namespace
