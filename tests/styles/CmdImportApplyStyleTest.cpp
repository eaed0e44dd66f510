// The whole-document style sets: the recipe walk and the import walk.
#include <gtest/gtest.h>

#include <vector>

#include "platform/import_export/Importer.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/presentation/ColorSchemes.h"
#include "platform/model/presentation/DisplayStyleOptions.h"
#include "platform/model/molecules/Molecule.h"
#include "platform/model/molecules/SecondaryStructure.h"
#include "platform/model/core/TreeRoot.h"
#include "styles/CmdImportApplyStyle.h"
#include "fixtures/Fixtures.h"
#include "fixtures/ImportFixtures.h"

using namespace Veltrane;
using Veltrane_Commands::ApplyImportStyleToRoots;
using Veltrane_Commands::CmdApplyDisplayStyleRecipe;
using Veltrane_Commands::CmdImportApplyStyle;

namespace {

// Handles into a document's tree. The objects are created under their parents and not deleted by
// the tests, so use the pointers only while that document lives.
struct Polymer {
    Molecule* molecule;
    Chain* chain;
    std::vector<Residue*> residues;
};

// A protein chain of `residues` amino acids with N, CA, C, O atoms (only CA when asked).
Polymer AddProtein(ChemDoc& doc, int residues, bool cAlphaOnly = false)
{
    Polymer p{new Molecule(doc.GetTreeRoot()), nullptr, {}};
    p.chain = new AminoAcidChain(p.molecule);
    p.chain->SetLabel("A");
    for (int i = 0; i < residues; ++i) {
        auto* residue = new AminoAcid(p.chain);
        residue->SetLabel("ALA");
        residue->SetResidueNumber(i + 1);
        for (const char* name : {"N", "CA", "C", "O"}) {
            // The name is turned into a std::string because comparing two character pointers would
            // compare addresses, not text.
            if (cAlphaOnly && std::string(name) != "CA") continue;
            // The element comes from the first letter of the atom name. "CA" thus gives "C",
            // carbon, where the full name would read as the symbol for calcium.
            auto* atom = new Atom3d(residue, CString(name).Left(1));
            atom->SetLabel(name);
        }
        p.residues.push_back(residue);
    }
    return p;
}

// Each nucleotide gets a single phosphorus atom. That is enough here, because the tests depend on
// the number of nucleotides and on the style their atoms receive.
Polymer AddNucleicAcid(ChemDoc& doc, int nucleotides)
{
    Polymer p{new Molecule(doc.GetTreeRoot()), nullptr, {}};
    p.chain = new NucleicAcidChain(p.molecule);
    for (int i = 0; i < nucleotides; ++i) {
        auto* base = new NucleicAcid(p.chain);
        base->SetLabel("DA");
        new Atom3d(base, CString("P"));
        p.residues.push_back(base);
    }
    return p;
}

std::vector<int> AtomStyles(const Object* under)
{
    std::vector<int> styles;
    for (const Atom* a : Fixtures::AtomsOf(under)) styles.push_back(a->GetDisplayStyle());
    return styles;
}

bool AllStyles(const Object* under, int style)
{
    for (int s : AtomStyles(under))
        if (s != style) return false;
    // An object without atoms answers false. Otherwise a helper that built nothing would pass
    // every style check.
    return !AtomStyles(under).empty();
}

CString SchemeName(const Object* object) { return object->GetColorSchemeWrapper().GetColorSchemeName(); }

class StyleSets : public ::testing::Test {
protected:
    // Applying a recipe changes this process-wide setting. Without the reset, the check for the
    // value 1 in the unknown-recipe test would depend on which test ran before it.
    void TearDown() override { DisplayStyleOptions::SetGlobalSketchAtomDisplayStyle(1); }
    // The importer preferences are static and several tests change them, so each test runs with a
    // guard of its own.
    Fixtures::ImporterPreferencesGuard preferences;
    ChemDoc doc;
};

} // namespace

TEST_F(StyleSets, ARecipeStylesProteinAndLigandApartAndColoursTheChain)
{
    Polymer protein = AddProtein(doc, 5);
    // The property has to be in place before the recipe runs. The marked residue comes out red,
    // while its neighbour without the property turns white.
    protein.residues[2]->SetProperty(kSecondaryStructureProperty, "Helix");
    Molecule* ligand = Fixtures::AddEthanol(doc);
    // Two residues against the five above put one chain on either side of the length limit within
    // the same run.
    Polymer shortPeptide = AddProtein(doc, 2);
    CmdApplyDisplayStyleRecipe recipe;   // 0 "Ribbons": ligands 3, protein atoms 0, protein 3
    ASSERT_TRUE(doc.ApplyCommand(recipe));
    EXPECT_EQ(recipe.GetUpdateHint(), 0x1u);
    EXPECT_EQ(protein.chain->GetDisplayStyle(), 3);
    EXPECT_EQ(protein.residues[0]->GetDisplayStyle(), 3);
    EXPECT_TRUE(AllStyles(protein.chain, 0));
    EXPECT_TRUE(AllStyles(ligand, 3));
    EXPECT_EQ(SchemeName(protein.chain), "Secondary Type");
    EXPECT_EQ(protein.residues[2]->GetColor(), Common::Color::Red());
    EXPECT_EQ(protein.residues[1]->GetColor(), Common::Color::White());
    // Too short for a protein drawing: residues styled as protein, atoms as a ligand.
    EXPECT_EQ(shortPeptide.residues[0]->GetDisplayStyle(), 3);
    EXPECT_TRUE(AllStyles(shortPeptide.chain, 3));
    // The recipe also leaves its ligand atom style, 3, as the global style for sketched atoms.
    EXPECT_EQ(DisplayStyleOptions::GetGlobalSketchAtomDisplayStyle(), 3);

    // Without a chain drawing the chain is not coloured by secondary structure.
    ChemDoc other;
    Polymer unribboned = AddProtein(other, 5);
    CmdApplyDisplayStyleRecipe spaceFilling;
    spaceFilling.SetRecipeIndex(2);
    ASSERT_TRUE(other.ApplyCommand(spaceFilling));
    EXPECT_TRUE(SchemeName(unribboned.chain).IsEmpty());
    EXPECT_TRUE(AllStyles(unribboned.chain, 4));
}

TEST_F(StyleSets, HiddenMoleculesKeepTheirStylesUnderARecipeButNotOnImport)
{
    Molecule* hidden = Fixtures::AddWater(doc);
    hidden->SetInvisible(true);
    CmdApplyDisplayStyleRecipe recipe;
    recipe.SetRecipeIndex(1);
    ASSERT_TRUE(doc.ApplyCommand(recipe));
    // The recipe walk passes over the invisible molecule and its atoms keep the line style they
    // were made with.
    EXPECT_TRUE(AllStyles(hidden, Atom::StyleLine));
    CmdImportApplyStyle import;
    // The import walk answers false even though it does its work, as the next check shows. Its
    // return value says nothing about whether styles changed.
    EXPECT_FALSE(doc.ApplyCommand(import));
    EXPECT_TRUE(AllStyles(hidden, Importer::GetAtomDisplayStyle()));
}

TEST_F(StyleSets, AnUnknownRecipeChangesNothing)
{
    Fixtures::AddTripeptide(doc);
    const std::string before = Fixtures::DescribeDocument(doc);
    // The two values lie just outside the valid range, which runs from 0 to the number of recipes
    // less one.
    for (int index : {-1, DisplayStyleOptions::GetNumGlobalRecipes()}) {
        CmdApplyDisplayStyleRecipe recipe;
        recipe.SetRecipeIndex(index);
        // The copy is applied, not the original. If Copy lost the index, the copy would fall back
        // to recipe 0 and succeed.
        std::unique_ptr<Command> copy(recipe.Copy());
        EXPECT_FALSE(doc.ApplyCommand(*copy));
        EXPECT_EQ(Fixtures::DescribeDocument(doc), before);
        // The bad index is turned down before the global atom style is touched, not only before
        // the objects are.
        EXPECT_EQ(DisplayStyleOptions::GetGlobalSketchAtomDisplayStyle(), 1);
    }
    CmdApplyDisplayStyleRecipe recipe;
    EXPECT_FALSE(recipe.Do(nullptr));
}

TEST_F(StyleSets, NucleicAcidArrowsAndTubesNeedEnoughNucleotides)
{
    struct Case {
        int chainStyle, nucleotides, atomStyle;
    };
    // Import preferences: plain atoms 3, DNA/RNA atoms 1.
    const Case cases[] = {{3, 2, 3}, {3, 3, 1}, {6, 1, 3}, {6, 2, 1}, {1, 1, 1}};
    for (const Case& c : cases) {
        ChemDoc nucleic;
        Importer::SetDnaRnaDisplayStyle(c.chainStyle);
        Importer::SetDnaRnaAtomDisplayStyle(1);
        Polymer dna = AddNucleicAcid(nucleic, c.nucleotides);
        CmdImportApplyStyle().Execute(&nucleic);
        // The chain and its residues take the chosen style even when the chain is too short to be
        // drawn that way. Only the atom style falls back, so that something stays visible.
        EXPECT_EQ(dna.chain->GetDisplayStyle(), c.chainStyle);
        EXPECT_EQ(dna.residues[0]->GetDisplayStyle(), c.chainStyle);
        EXPECT_TRUE(AllStyles(dna.chain, c.atomStyle)) << c.chainStyle << " with " << c.nucleotides;
    }
    // The recipe walk: "Tubes" draws DNA tubes, which need two nucleotides.
    Polymer single = AddNucleicAcid(doc, 1);
    Polymer pair = AddNucleicAcid(doc, 2);
    CmdApplyDisplayStyleRecipe tubes;
    tubes.SetRecipeIndex(3);
    ASSERT_TRUE(doc.ApplyCommand(tubes));
    // One nucleotide cannot form a tube, so its atoms get style 3. The pair is long enough and
    // gets style 2.
    EXPECT_TRUE(AllStyles(single.chain, 3));
    EXPECT_TRUE(AllStyles(pair.chain, 2));
}

TEST_F(StyleSets, ImportGivesCAlphaOnlyRibbonChainsATube)
{
    struct Case {
        int proteinStyle;
        bool cAlphaOnly;
        int chainStyleAfter;
    };
    // With only CA atoms, styles 1, 2 and 3 turn into 5. Style 3 with the full set of atoms stays
    // 3, style 4 is kept in either case, and 0 leaves the chain at the 5 it had before.
    const Case cases[] = {{1, true, 5}, {2, true, 5}, {3, true, 5}, {3, false, 3}, {4, true, 4}, {0, true, 5}};
    for (const Case& c : cases) {
        ChemDoc protein;
        Importer::SetProteinDisplayStyle(c.proteinStyle);
        Polymer p = AddProtein(protein, 4, c.cAlphaOnly);
        // The chain's own style before the walk, for style 0 which sets none.
        p.chain->SetDisplayStyle(5);
        for (Residue* r : p.residues) r->SetDisplayStyle(5);
        // For the other styles the chain starts at 0, so a 5 found on it afterwards must come from
        // the walk.
        if (c.proteinStyle != 0) p.chain->SetDisplayStyle(0);
        CmdImportApplyStyle().Execute(&protein);
        SCOPED_TRACE(c.proteinStyle);
        EXPECT_EQ(p.chain->GetDisplayStyle(), c.chainStyleAfter);
        EXPECT_EQ(p.residues[3]->GetDisplayStyle(), c.chainStyleAfter);
        EXPECT_TRUE(AllStyles(p.chain, Importer::GetProteinAtomDisplayStyle()));
    }
    // One N atom in the chain keeps the ribbon.
    ChemDoc mixed;
    Importer::SetProteinDisplayStyle(2);
    Polymer p = AddProtein(mixed, 4, true);
    // A single atom that is not a CA is enough: the chain no longer counts as CA-only and keeps
    // style 2.
    new Atom3d(p.residues[1], CString("N"));
    CmdImportApplyStyle().Execute(&mixed);
    EXPECT_EQ(p.chain->GetDisplayStyle(), 2);
}

TEST_F(StyleSets, ImportColourSchemesColourTheirObjectsAndResetTheTablesWhenNeeded)
{
    Polymer protein = AddProtein(doc, 4);
    Molecule* water = Fixtures::AddWater(doc);
    ColorByIndexTables* tables = ColorByIndexTables::GetInstance(doc.GetModelId(), true);
    // The count is taken before the import. Colouring by element needs no index colours, so the
    // tables must not be locked for writing and the count stays the same.
    const int locks = tables->GetWriteLockCount();
    CmdImportApplyStyle().Execute(&doc);   // scheme 0: by element
    EXPECT_EQ(tables->GetWriteLockCount(), locks);
    EXPECT_EQ(SchemeName(Fixtures::AtomsOf(water)[0]), "Element");
    EXPECT_EQ(SchemeName(protein.chain), "Secondary Type");

    ChemDoc byMolecule;
    Polymer p = AddProtein(byMolecule, 4);
    Importer::SetAtomColorScheme(2);
    CmdImportApplyStyle().Execute(&byMolecule);
    EXPECT_EQ(SchemeName(Fixtures::AtomsOf(p.chain)[0]), "Molecule");
    EXPECT_EQ(SchemeName(p.residues[0]), "Molecule");
    EXPECT_EQ(SchemeName(p.chain), "Molecule");
    // Colouring by molecule hands out palette colours in order, and the first molecule of a new
    // document gets entry 0.
    EXPECT_EQ(p.chain->GetColor(), ColorByIndexTables::GetPaletteColor(0));

    ChemDoc byChain;
    Polymer q = AddProtein(byChain, 4);
    Importer::SetAtomColorScheme(3);
    CmdImportApplyStyle().Execute(&byChain);
    EXPECT_EQ(SchemeName(q.residues[0]), "Chain");
    EXPECT_EQ(SchemeName(Fixtures::AtomsOf(q.chain)[0]), "Chain");
}

TEST_F(StyleSets, TheLastRootIsStyledFirstAndOnlyRootsAreStyled)
{
    Molecule* untouched = Fixtures::AddWater(doc);
    Molecule* first = Fixtures::AddEthanol(doc);
    Molecule* second = Fixtures::AddBenzene(doc);
    Importer::SetAtomColorScheme(2);
    // Colours are handed out in the order of the walk, so they reveal it: "second", added last,
    // gets palette entry 0 and "first" gets entry 1. A change of direction would swap the colours
    // users see.
    OrdCollection roots;
    roots.Add(first);
    roots.Add(second);
    ApplyImportStyleToRoots(&doc, &roots);
    EXPECT_EQ(Fixtures::AtomsOf(second)[0]->GetColor(), ColorByIndexTables::GetPaletteColor(0));
    EXPECT_EQ(Fixtures::AtomsOf(first)[0]->GetColor(), ColorByIndexTables::GetPaletteColor(1));
    EXPECT_TRUE(AllStyles(untouched, Atom::StyleLine));
    EXPECT_TRUE(AllStyles(first, Importer::GetAtomDisplayStyle()));
    // A null or empty collection styles the whole tree.
    ApplyImportStyleToRoots(&doc, nullptr);
    EXPECT_TRUE(AllStyles(untouched, Importer::GetAtomDisplayStyle()));
}

TEST_F(StyleSets, ImportStyleReportsNothingAndAnswersFalse)
{
    Molecule* water = Fixtures::AddWater(doc);
    CmdImportApplyStyle command;
    OrdCollection roots;
    roots.Add(water);
    // The roots are set before the copy is made, because the copy is what runs and it must know
    // them.
    command.SetRootObjects(roots);
    std::unique_ptr<Command> copy(command.Copy());
    EXPECT_FALSE(doc.ApplyCommand(*copy));
    EXPECT_TRUE(AllStyles(water, Importer::GetAtomDisplayStyle()));
    // The hint is 0, so a caller that wants a redraw after an import has to ask for it by other
    // means.
    EXPECT_EQ(copy->GetUpdateHint(), 0u);
    EXPECT_EQ(copy->GetName(), "Apply Style to Imported Molecule(s)");
    // IsSuitable says yes even to a null document, while Do refuses one. A yes is therefore no
    // proof that the command can run.
    EXPECT_TRUE(copy->IsSuitable(nullptr));
    EXPECT_FALSE(command.Do(nullptr));
}
