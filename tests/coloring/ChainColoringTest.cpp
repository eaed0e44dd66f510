// Colouring protein and nucleic-acid chains.
#include <gtest/gtest.h>

#include <vector>

#include "coloring/CmdColorAminoAcidChain.h"
#include "fixtures/Fixtures.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/model/molecules/Molecule.h"
#include "platform/model/molecules/SecondaryStructure.h"

using namespace Veltrane;
using Veltrane_Commands::CmdColorAminoAcidChain;
using Veltrane_Commands::CmdColorNucleicAcidChain;
namespace Coloring = Veltrane_Commands::Coloring;

namespace {

// Gathers the descendants of type T below the document's root, in the iterator's order. The tests
// index into this list, so residue 0 or nucleotide 1 means that order. The pointers belong to the
// document's tree and must not outlive doc.
template <class T>
std::vector<T*> All(const ChemDoc& doc)
{
    std::vector<T*> out;
    for (T* object : Descendants<T>(doc.GetTreeRoot())) out.push_back(object);
    return out;
}

const Common::Color kRed = Common::Color::FromBytes(255, 0, 0, 255);
const Common::Color kBlue = Common::Color::FromBytes(0, 0, 255, 255);

} // namespace

// A suitable document is not enough: with neither a scheme nor a colour set, the command refuses
// to run, and its default scheme name is merely reported, not applied.
TEST(ProteinColoring, DefaultCommandDefinesNothingAndChangesNothing)
{
    ChemDoc doc;
    Fixtures::AddTripeptide(doc);
    CmdColorAminoAcidChain command;
    EXPECT_EQ(command.GetName(), "Color Proteins");
    EXPECT_EQ(command.GetDefaultScheme(), "Secondary Type");
    EXPECT_TRUE(command.IsSuitable(&doc));
    EXPECT_FALSE(doc.ApplyCommand(command));
    EXPECT_EQ(command.GetUpdateHint(), 0u);
}

TEST(ProteinColoring, SecondaryTypeColoursTheChainsResidues)
{
    ChemDoc doc;
    Fixtures::AddTripeptide(doc);
    std::vector<AminoAcid*> residues = All<AminoAcid>(doc);
    // Just residue 0 gets a structure, so the two expected colours tell a stored Turn (blue) from
    // a residue with no value (white).
    residues[0]->SetProperty(kSecondaryStructureProperty, "Turn");
    CmdColorAminoAcidChain command(Coloring::AminoAcidChainSecondaryType);
    EXPECT_EQ(command.GetScheme(), "Secondary Type");
    ASSERT_TRUE(doc.ApplyCommand(command));
    EXPECT_EQ(command.GetUpdateHint(), 0x800u);
    EXPECT_EQ(residues[0]->GetColor(), Common::Color::Blue());
    EXPECT_EQ(residues[1]->GetColor(), Common::Color::White());
}

TEST(ProteinColoring, ASelectedResidueIsTheOnlyTarget)
{
    ChemDoc doc;
    Fixtures::AddTripeptide(doc);
    std::vector<AminoAcid*> residues = All<AminoAcid>(doc);
    // Blue is laid down first so that a residue the command skipped can be told from one it
    // repainted.
    for (AminoAcid* r : residues) r->SetColor(kBlue);
    // The argument does not mean off: Select(false) still selects, as the IsSelected check in
    // ColoringCommandsTest.cpp shows.
    residues[1]->Select(false);
    CmdColorAminoAcidChain command;
    command.SetColor(kRed);
    ASSERT_TRUE(doc.ApplyCommand(command));
    EXPECT_EQ(residues[1]->GetColor(), kRed);
    EXPECT_EQ(residues[0]->GetColor(), kBlue);
    EXPECT_EQ(residues[2]->GetColor(), kBlue);
}

// With a colour and no scheme name, the command records a Custom scheme on the chain as well as on
// its residues; a second command then recovers the colour from the tree.
TEST(ProteinColoring, CustomColourWithoutSchemeReachesChainsAndResidues)
{
    ChemDoc doc;
    Fixtures::AddTripeptide(doc);
    AminoAcidChain* chain = All<AminoAcidChain>(doc)[0];
    CmdColorAminoAcidChain command;
    command.SetColor(kRed);
    ASSERT_TRUE(doc.ApplyCommand(command));
    EXPECT_EQ(chain->GetColor(), kRed);
    EXPECT_EQ(chain->GetColorSchemeWrapper().GetColorSchemeName(), "Custom");
    for (AminoAcid* r : All<AminoAcid>(doc)) EXPECT_EQ(r->GetColorSchemeWrapper().GetColorSchemeName(), "Custom");

    CmdColorAminoAcidChain read;
    read.SetInitialValues(doc.GetTreeRoot());
    EXPECT_TRUE(read.IsColorDefined());
    EXPECT_EQ(read.GetColor(), kRed);
    OrdCollection objects;
    read.GetApplicableObjects(objects);
    // Three is the number of residues; the chain that was also coloured is not counted here.
    EXPECT_EQ(objects.GetSize(), 3);
}

TEST(ProteinColoring, SuitabilityCountsChainsOrThreeAminoAcids)
{
    ChemDoc two, three, water;
    // Each amino acid sits in its own molecule, so the document holds two in total and no chain,
    // one short of the three needed.
    for (int i = 0; i < 2; ++i) new AminoAcid(new Molecule(two.GetTreeRoot()));
    auto* m = new Molecule(three.GetTreeRoot());
    // Three amino acids directly under a molecule are enough without a chain object above them.
    for (int i = 0; i < 3; ++i) new AminoAcid(m);
    Fixtures::AddWater(water);
    CmdColorAminoAcidChain command(Coloring::AminoAcidChainResidue);
    EXPECT_FALSE(command.IsSuitable(&two));
    EXPECT_TRUE(command.IsSuitable(&three));
    EXPECT_FALSE(command.IsSuitable(&water));
    EXPECT_FALSE(water.ApplyCommand(command));
    EXPECT_EQ(command.GetUpdateHint(), 0u);
}

TEST(NucleicColoring, BasepairColourAloneResetsTheBackbone)
{
    ChemDoc doc;
    Fixtures::AddNucleicAcid(doc, "ACGT");
    NucleicAcidChain* chain = All<NucleicAcidChain>(doc)[0];
    CmdColorNucleicAcidChain command;
    EXPECT_EQ(command.GetName(), "Color Nucleic Acids");
    EXPECT_EQ(command.GetDefaultScheme(), "Residue");
    command.SetBackboneColor(kBlue);
    ASSERT_TRUE(doc.ApplyCommand(command));
    EXPECT_EQ(chain->GetColor(), kBlue);
    EXPECT_EQ(chain->GetColorSchemeWrapper().GetColorSchemeName(), "Backbone Color");

    // The second command does not add to the first: setting the basepair colour alone puts the
    // chain back to its default colour and drops its recorded scheme, so the earlier blue is lost.
    CmdColorNucleicAcidChain basepair;
    basepair.SetBasepairColor(kRed);
    ASSERT_TRUE(doc.ApplyCommand(basepair));
    EXPECT_EQ(basepair.GetUpdateHint(), 0x800u);
    EXPECT_EQ(chain->GetColor(), chain->GetDefaultColor());
    EXPECT_FALSE(chain->HasValidColorScheme());
    for (NucleicAcid* n : All<NucleicAcid>(doc)) EXPECT_EQ(n->GetColor(), kRed);

    // A scheme: nucleotides by base type (purines blue, pyrimidines orange).
    CmdColorNucleicAcidChain bases(Coloring::NucleicAcidChainBaseType);
    ASSERT_TRUE(doc.ApplyCommand(bases));
    // The list follows the sequence ACGT, so index 0 is A, a purine, and index 1 is C, a
    // pyrimidine.
    const std::vector<NucleicAcid*> nucleotides = All<NucleicAcid>(doc);
    EXPECT_EQ(nucleotides[0]->GetColor(), Common::Color::Blue());
    EXPECT_EQ(nucleotides[1]->GetColor(), Common::Color::Orange());
}

TEST(NucleicColoring, InitialValuesAndEmptyDocuments)
{
    ChemDoc doc, water;
    Fixtures::AddWater(water);
    CmdColorNucleicAcidChain probe;
    EXPECT_FALSE(probe.IsSuitable(&water));
    EXPECT_FALSE(water.ApplyCommand(probe));
    probe.SetInitialValues(water.GetTreeRoot());
    EXPECT_FALSE(probe.IsSchemeDefined());

    Fixtures::AddNucleicAcid(doc, "AC");
    CmdColorNucleicAcidChain apply(Coloring::NucleicAcidChainResidue);
    // A scheme and a backbone colour can go in one command: the scheme paints the nucleotides
    // while the chain takes the blue.
    apply.SetBackboneColor(kBlue);
    ASSERT_TRUE(doc.ApplyCommand(apply));
    CmdColorNucleicAcidChain read;
    read.SetInitialValues(doc.GetTreeRoot());
    EXPECT_TRUE(read.IsBackboneColorDefined());
    EXPECT_EQ(read.GetBackboneColor(), kBlue);
    EXPECT_EQ(read.GetScheme(), "Residue");
    EXPECT_FALSE(read.IsBasepairColorDefined());  // A and C differ

    // Chains of one colour whose shared scheme is not the backbone scheme: no backbone colour.
    NucleicAcidChain* chain = All<NucleicAcidChain>(doc)[0];
    chain->SetColorSchemeWrapper(ColorSchemeWrapper(CustomColorScheme(kBlue)));
    CmdColorNucleicAcidChain other;
    other.SetInitialValues(doc.GetTreeRoot());
    EXPECT_FALSE(other.IsBackboneColorDefined());
}
