// The protein-chain, nucleic-acid chain, binding-site and label display styles.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "fixtures/Fixtures.h"
#include "platform/model/annotation/Labels.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/model/molecules/BindingSite.h"
#include "platform/model/molecules/Molecule.h"
#include "platform/model/molecules/SecondaryStructure.h"
#include "platform/model/presentation/ResidueColorSchemes.h"
#include "platform/model/presentation/SiteColorSchemes.h"
#include "styles/CmdDisplayStyleAminoAcidChain.h"
#include "styles/CmdDisplayStyleBindingSite.h"
#include "styles/CmdDisplayStyleLabel.h"
#include "styles/CmdDisplayStyleNucleicAcidChain.h"

using namespace Veltrane;
using Veltrane_Commands::CmdDisplayStyleAminoAcidChain;
using Veltrane_Commands::CmdDisplayStyleBindingSite;
using Veltrane_Commands::CmdDisplayStyleLabel;
using Veltrane_Commands::CmdDisplayStyleNucleicAcidChain;

namespace {

// Copies the matching descendants of the root into a vector in the order the iterator visits them.
// The tests index the result, so residues[0] means the first one visited. Nothing checks for an
// empty result: a test that takes [0] relies on its fixture having added such an object.
template <class T>
std::vector<T*> All(const ChemDoc& doc)
{
    std::vector<T*> out;
    for (T* object : Descendants<T>(doc.GetTreeRoot())) out.push_back(object);
    return out;
}

const Common::Color kRed = Common::Color::FromBytes(255, 0, 0, 255);
const Common::Color kBlue = Common::Color::FromBytes(0, 0, 255, 255);

// Three amino acids directly under a molecule, in no chain.
Molecule* AddLooseAminoAcids(ChemDoc& doc, int count)
{
    auto* m = new Molecule(doc.GetTreeRoot());
    // The constructor argument is what attaches each amino acid to the molecule; no other pointer
    // to it is kept.
    for (int i = 0; i < count; ++i) new AminoAcid(m);
    return m;
}

using Protein = CmdDisplayStyleAminoAcidChain;

} // namespace

// ---------------------------------------------------------------- protein chains

TEST(ProteinStyle, FactoryReadsStyleWordsAndSchemeClauses)
{
    // Null text is accepted and defines nothing, yet the default scheme name can still be asked
    // for.
    std::unique_ptr<Protein> none(Protein::Create(nullptr));
    EXPECT_FALSE(none->IsStyleDefined());
    EXPECT_FALSE(none->IsSchemeDefined());
    EXPECT_EQ(none->GetDefaultColorSchemeName(), "Secondary Type");

    // A style word brings the "Secondary Type" scheme with it, while a ColorScheme clause leaves
    // the style undefined. The automatic range is switched off only when both ends are given: "Min
    // -2" keeps it on, "Min -2 Max 2" turns it off. An unknown word such as "Wireframe" defines
    // neither style nor scheme.
    struct Case {
        const char* text;
        int style;  // -1: none
        const char* scheme;
        bool autoMinMax, colorMap;
    } cases[] = {
        {"tUBE", 5, "Secondary Type", false, false},
        {"CAlphaWire", 7, "Secondary Type", false, false},
        {"Off", 0, "Secondary Type", false, false},
        {"Wireframe", -1, nullptr, false, false},
        {"ColorScheme Hydrophobicity Min -2", -1, "Hydrophobicity", true, false},
        {"ColorScheme Hydrophobicity Min -2 Max 2", -1, "Hydrophobicity", false, false},
        {"ColorScheme pKa Spectrum Red-Blue Bands 6", -1, "pKa", true, true},
    };
    for (const Case& c : cases) {
        std::unique_ptr<Protein> command(Protein::Create(c.text));
        EXPECT_EQ(command->IsStyleDefined(), c.style >= 0) << c.text;
        if (c.style >= 0) {
            EXPECT_EQ(command->GetStyle(), c.style) << c.text;
        }
        EXPECT_EQ(command->IsSchemeDefined(), c.scheme != nullptr) << c.text;
        if (c.scheme) {
            EXPECT_EQ(command->GetSchemeName(), c.scheme) << c.text;
        }
        // Only rows with a ColorScheme clause go on. In the others the last two columns are
        // fillers that are not compared.
        if (c.style >= 0 || !c.scheme) continue;
        EXPECT_EQ(command->GetAutoMinMax(), c.autoMinMax) << c.text;
        EXPECT_EQ(command->IsColorMappingDefined(), c.colorMap) << c.text;
    }
    std::unique_ptr<Protein> mapped(Protein::Create("ColorScheme pKa Spectrum Red-Blue Bands 6"));
    EXPECT_EQ(mapped->GetColorMapParameters().GetBands(), 6);
}

TEST(ProteinStyle, DisplaySizeLimitsAndSchemeRules)
{
    // Both ends of the range 0.1 to 5.0 are allowed, and an accepted size sets hint bit 0x80.
    for (double size : {0.1, 5.0}) {
        Protein command;
        command.SetDisplaySize(size);
        EXPECT_TRUE(command.IsDisplaySizeDefined()) << size;
        EXPECT_TRUE(command.CheckHint(0x80));
    }
    // A size just outside the range is dropped by the constructor, not clamped to the nearer
    // limit: 5.01 leaves the size undefined and GetDisplaySize answers 1.0.
    for (double size : {0.05, 5.01}) {
        Protein command(AminoAcidChain::StyleTube, size);
        EXPECT_FALSE(command.IsDisplaySizeDefined()) << size;
        EXPECT_DOUBLE_EQ(command.GetDisplaySize(), 1.0);
    }
    // A custom colour survives a scheme; the scheme named "Custom" is no scheme to apply.
    Protein command;
    command.SetColor(kRed);
    command.SetSchemeName("Residue");
    EXPECT_TRUE(command.IsColorDefined());
    EXPECT_TRUE(command.IsSchemeDefined());
    // The name is matched without regard to case. It removes the "Residue" scheme set before it
    // but leaves the custom colour in force.
    command.SetSchemeName("cUSTOM");
    EXPECT_FALSE(command.IsSchemeDefined());
    EXPECT_TRUE(command.IsCustomColorDefined());
    command.UndefineScheme();
    EXPECT_FALSE(command.CheckHint(0x100));
    // Index 9 still has a name and 10 does not; an index past the names gives an empty string.
    EXPECT_EQ(Protein::GetColorSchemeName(10), "");
    EXPECT_EQ(Protein::GetColorSchemeName(9), "External Secondary Type");
}

TEST(ProteinStyle, StyleWordStylesChainsAndColoursBySecondaryStructure)
{
    ChemDoc doc;
    Fixtures::AddTripeptide(doc);
    std::vector<AminoAcid*> residues = All<AminoAcid>(doc);
    // Residue 0 gets no property and so ends up white, the colour for no known structure; the
    // helix turns red and the sheet yellow.
    residues[1]->SetProperty(kSecondaryStructureProperty, "Helix");
    residues[2]->SetProperty(kSecondaryStructureProperty, "Sheet");
    std::unique_ptr<Protein> command(Protein::Create("Tube"));
    ASSERT_TRUE(command->IsSuitable(&doc));
    ASSERT_TRUE(doc.ApplyCommand(*command));
    EXPECT_EQ(command->GetUpdateHint(), 0x801u);
    AminoAcidChain* chain = All<AminoAcidChain>(doc)[0];
    EXPECT_EQ(chain->GetDisplayStyle(), AminoAcidChain::StyleTube);
    // The style reaches the amino acids as well as the chain, which is why changing a single
    // residue further down is enough to make the chain report mixed styles.
    for (AminoAcid* residue : residues) EXPECT_EQ(residue->GetDisplayStyle(), AminoAcidChain::StyleTube);
    EXPECT_EQ(residues[0]->GetColor(), Common::Color::White());
    EXPECT_EQ(residues[1]->GetColor(), Common::Color::Red());
    EXPECT_EQ(residues[2]->GetColor(), Common::Color::Yellow());
    EXPECT_EQ(chain->GetColorSchemeWrapper().GetColorSchemeName(), "Secondary Type");
    // One amino acid drawn otherwise makes the chain report per-residue styles.
    residues[0]->SetDisplayStyle(AminoAcidChain::StyleCAlpha);
    EXPECT_EQ(chain->GetDisplayStyle(), AminoAcidChain::StylePerResidue);
    // The other two residues are still tubes, so the answer here is the style of the first residue
    // and not the one most of them have.
    EXPECT_EQ(chain->GetAminoAcidDisplayStyle(), AminoAcidChain::StyleCAlpha);
}

TEST(ProteinStyle, CustomColourBesideAResidueScheme)
{
    ChemDoc doc;
    Fixtures::AddTripeptide(doc);
    AminoAcidChain* chain = All<AminoAcidChain>(doc)[0];
    // Kept because the colour the fixture gives the chain is not known here; the test only needs
    // it to be unchanged after the run.
    const Common::Color before = chain->GetColor();
    Protein command;
    command.SetColor(kRed);
    command.SetSchemeName("Residue");
    ASSERT_TRUE(doc.ApplyCommand(command));
    // The residue scheme replaced the custom mark on the chain; the chain keeps its colour.
    EXPECT_EQ(chain->GetColorSchemeWrapper().GetColorSchemeName(), "Residue");
    EXPECT_EQ(chain->GetColor(), before);
    // The hint carries the colour bit although the chain's own colour stayed the same.
    EXPECT_EQ(command.GetUpdateHint(), 0x801u);

    // Selected amino acids are styled themselves and take the custom colour after the scheme.
    std::vector<AminoAcid*> residues = All<AminoAcid>(doc);
    // The argument does not mean "deselect": after this call the amino acid counts as selected.
    // The same command then takes the residues as its targets instead of the chain.
    for (AminoAcid* r : residues) r->Select(false);
    ASSERT_TRUE(doc.ApplyCommand(command));
    for (AminoAcid* r : residues) {
        EXPECT_EQ(r->GetColor(), kRed);
        EXPECT_EQ(r->GetColorSchemeWrapper().GetColorSchemeName(), "Custom");
    }
}

// GetApplicableObjects sorts its targets into two collections, amino acids and chains, and returns
// whether they are enough to style. It still fills the collections when it answers false, as the
// two selected residues show.
TEST(ProteinStyle, TargetsFollowTheSelection)
{
    ChemDoc doc;
    Fixtures::AddTripeptide(doc);
    Protein command;
    OrdCollection aminoAcids, chains;
    // Nothing selected: the chain only.
    EXPECT_TRUE(command.GetApplicableObjects(doc.GetTreeRoot(), aminoAcids, chains));
    EXPECT_EQ(chains.GetSize(), 1);
    EXPECT_EQ(aminoAcids.GetSize(), 0);
    // Two selected amino acids and no chain: too few.
    std::vector<AminoAcid*> residues = All<AminoAcid>(doc);
    residues[0]->Select(false);
    residues[1]->Select(false);
    // Emptied between calls so that the sizes count the objects of the latest call alone.
    aminoAcids.RemoveAll();
    chains.RemoveAll();
    EXPECT_FALSE(command.GetApplicableObjects(doc.GetTreeRoot(), aminoAcids, chains));
    EXPECT_EQ(aminoAcids.GetSize(), 2);
    EXPECT_FALSE(command.IsDisplayStyleSuitable(&doc, 1));
    // Hidden ones are left out.
    residues[2]->Select(false);
    // As with Select, false does not undo anything: the call hides the residue. Three selected
    // amino acids would be enough, so the refusal below shows that the hidden one is not counted.
    residues[2]->SetInvisible(false);
    aminoAcids.RemoveAll();
    EXPECT_FALSE(command.GetApplicableObjects(doc.GetTreeRoot(), aminoAcids, chains));
}

TEST(ProteinStyle, SuitabilityNeedsAChainOrThreeAminoAcids)
{
    // The documents cover each side of the rule: no content, a molecule without amino acids, two
    // loose amino acids, which are one too few, and three, which are enough without any chain.
    ChemDoc empty, water, two, three;
    Fixtures::AddWater(water);
    AddLooseAminoAcids(two, 2);
    AddLooseAminoAcids(three, 3);
    Protein command;
    EXPECT_FALSE(command.IsSuitable(&empty));
    EXPECT_FALSE(command.IsSuitable(&water));
    EXPECT_FALSE(command.IsSuitable(&two));
    EXPECT_TRUE(command.IsSuitable(&three));
    // A null document is answered with false and not dereferenced.
    EXPECT_FALSE(command.IsSuitable(nullptr));
    // Without chains a style word changes nothing and is no failure.
    std::unique_ptr<Protein> tube(Protein::Create("Tube"));
    ASSERT_TRUE(water.ApplyCommand(*tube));
    for (Atom* atom : Fixtures::AtomsOf(water.GetTreeRoot())) EXPECT_EQ(atom->GetDisplayStyle(), Atom::StyleLine);
    // The empty document still has a root, unlike the one made with NoRoot below. Having no
    // targets is a success, but having no root makes Execute fail.
    EXPECT_FALSE(empty.GetTreeRoot() == nullptr);
    ChemDoc rootless(ChemDoc::NoRoot{});
    EXPECT_FALSE(tube->Execute(&rootless));
}

TEST(ProteinStyle, NToCTerminalOnAminoAcidsOnlyStillReportsTheColourBit)
{
    ChemDoc doc;
    AddLooseAminoAcids(doc, 3);
    Protein command(Protein::NToCTerminal);
    ASSERT_TRUE(doc.ApplyCommand(command));
    // Three loose amino acids have no chain whose ends could set the colours, yet the hint is the
    // same 0x801 that a recoloured chain gives. The test fixes the hint only and says nothing of
    // the residues' colours.
    EXPECT_EQ(command.GetUpdateHint(), 0x801u);
}

TEST(ProteinStyle, RibbonWidthPropertyTakesTheRangeOverEachChain)
{
    ChemDoc doc;
    Fixtures::AddTripeptide(doc);
    std::vector<AminoAcid*> residues = All<AminoAcid>(doc);
    // Neither end of the range is the first value: the minimum, -1.5, is in the middle and the
    // maximum, 4.0, comes last. A scan that stopped early or started from the wrong value would be
    // noticed.
    const double values[] = {2.0, -1.5, 4.0};
    for (size_t i = 0; i < 3; ++i) residues[i]->SetProperty("B", values[i]);
    Protein command;
    OrdCollection chains;
    chains.Add(All<AminoAcidChain>(doc)[0]);
    // Starts non-empty, so that the check for an empty name proves the call cleared it.
    CString name = "x";
    // The first amino acid has no ribbon property: true with an empty name.
    EXPECT_TRUE(command.FindRibbonSizeProperty(chains, name));
    EXPECT_TRUE(name.IsEmpty());
    command.SetRibbonSizeProperty("B");
    ASSERT_TRUE(doc.ApplyCommand(command));
    // Each residue stores the range of the whole chain, -1.5 to 4.0, and not its own value.
    for (AminoAcid* r : residues) {
        EXPECT_EQ(r->GetRibbonSizeProperty(), "B");
        EXPECT_FLOAT_EQ(r->GetRibbonSizeMinimum(), -1.5f);
        EXPECT_FLOAT_EQ(r->GetRibbonSizeMaximum(), 4.0f);
    }
    EXPECT_TRUE(command.FindRibbonSizeProperty(chains, name));
    EXPECT_EQ(name, "B");
    // A property no amino acid has gives the range 0 to 0; clearing removes it.
    command.SetRibbonSizeProperty("Missing");
    ASSERT_TRUE(doc.ApplyCommand(command));
    EXPECT_FLOAT_EQ(residues[0]->GetRibbonSizeMaximum(), 0.0f);
    command.ClearRibbonSize(true);
    ASSERT_TRUE(doc.ApplyCommand(command));
    EXPECT_TRUE(residues[1]->GetRibbonSizeProperty().IsEmpty());
}

TEST(ProteinStyle, InitialValuesFromChainsAndFromSelectedResidues)
{
    ChemDoc doc;
    Fixtures::AddTripeptide(doc);
    std::unique_ptr<Protein> tube(Protein::Create("Tube"));
    ASSERT_TRUE(doc.ApplyCommand(*tube));
    Protein fromChains;
    fromChains.SetInitialValues(doc.GetTreeRoot());
    // Bit 0x40 stands for values read from chains and 0x20 for values read from amino acids. The
    // second half of the test expects 0x20 once the residues are selected.
    EXPECT_TRUE(fromChains.CheckHint(0x40));
    EXPECT_FALSE(fromChains.CheckHint(0x20));
    // CA, CB, O and N atoms, but no HN.
    EXPECT_TRUE(fromChains.CheckHint(0x1 | 0x2 | 0x4 | 0x10));
    EXPECT_FALSE(fromChains.CheckHint(0x8));
    EXPECT_EQ(fromChains.GetStyle(), AminoAcidChain::StyleTube);
    EXPECT_EQ(fromChains.GetSchemeName(), "Secondary Type");
    OrdCollection objects;
    // This overload puts all targets into one collection, so its size is 1 for the chain here and
    // 3 for the selected residues below.
    EXPECT_TRUE(fromChains.GetApplicableObjects(doc.GetTreeRoot(), objects));
    EXPECT_EQ(objects.GetSize(), 1);

    std::vector<AminoAcid*> residues = All<AminoAcid>(doc);
    for (AminoAcid* r : residues) r->Select(false);
    // One residue now differs in style from the two tubes, but its display size is untouched.
    residues[2]->SetDisplayStyle(AminoAcidChain::StyleCAlpha);
    Protein fromResidues;
    fromResidues.SetInitialValues(doc.GetTreeRoot());
    EXPECT_TRUE(fromResidues.CheckHint(0x20));
    EXPECT_FALSE(fromResidues.IsStyleDefined());  // the residues disagree
    // Each value is judged by itself: the style is undefined because the residues differ, while
    // the size they share stays defined.
    EXPECT_TRUE(fromResidues.IsDisplaySizeDefined());
    objects.RemoveAll();
    EXPECT_TRUE(fromResidues.GetApplicableObjects(doc.GetTreeRoot(), objects));
    EXPECT_EQ(objects.GetSize(), 3);
}

TEST(ProteinStyle, RootObjectsLimitTheTargets)
{
    ChemDoc doc;
    Molecule* first = Fixtures::AddTripeptide(doc);
    // A second, separate molecule, moved 20 along x, whose chain would also be a target if no
    // roots were set.
    Molecule* second = Fixtures::AddTripeptide(doc, {20, 0, 0});
    Protein command(AminoAcidChain::StyleSchematic, 2.0);
    OrdCollection roots;
    roots.Add(second);
    // From here on the command looks for targets only beneath these objects, although it is
    // applied to the whole document.
    command.SetRootObjects(roots);
    ASSERT_TRUE(doc.ApplyCommand(command));
    // Takes the first chain below a molecule. It dereferences begin() unchecked, so the molecule
    // must contain a chain.
    const auto chainOf = [](Molecule* m) { return *Descendants<AminoAcidChain>(m).begin(); };
    EXPECT_EQ(chainOf(second)->GetDisplayStyle(), AminoAcidChain::StyleSchematic);
    EXPECT_FLOAT_EQ(chainOf(second)->GetDisplaySize(), 2.0f);
    // Compares with the style the command carries, so the test does not depend on the fixture's
    // default style.
    EXPECT_NE(chainOf(first)->GetDisplayStyle(), AminoAcidChain::StyleSchematic);
    EXPECT_TRUE(command.HasApplicableObjectsFromRootObjects(doc.GetTreeRoot()));
}

// ---------------------------------------------------------------- nucleic-acid chains

using Nucleic = CmdDisplayStyleNucleicAcidChain;

TEST(NucleicStyle, FactoryGrammar)
{
    // "Base" on its own is expanded to "Base Type", but followed by a Spectrum clause it stays
    // "Base". Quotes allow a name with a space. Of two style words the later one wins: "Arrows
    // Tubes" gives 6, the number "Tubes" gives alone. Unknown words and empty text give a command
    // that defines nothing.
    struct Case {
        const char* text;
        int style;
        const char* scheme;
    } cases[] = {
        {"Ladder", 1, nullptr},
        {"Rings", 2, nullptr},
        {"ArrowRings", 2, nullptr},
        {"tubeladder", 4, nullptr},
        {"colorscheme Base", -1, "Base Type"},
        {"colorscheme \"Base Type\"", -1, "Base Type"},
        {"ColorScheme Base Spectrum Rainbow", -1, "Base"},
        {"Arrows Tubes", 6, nullptr},
        {"wibble", -1, nullptr},
        {"", -1, nullptr},
    };
    for (const Case& c : cases) {
        std::unique_ptr<Nucleic> command(Nucleic::Create(c.text));
        // Fatal, since this factory can return null, as the malformed texts at the end of the test
        // show.
        ASSERT_TRUE(command) << c.text;
        EXPECT_EQ(command->IsStyleDefined(), c.style >= 0) << c.text;
        if (c.style >= 0) {
            EXPECT_EQ(command->GetStyle(), c.style) << c.text;
        }
        EXPECT_EQ(command->IsSchemeDefined(), c.scheme != nullptr) << c.text;
        if (c.scheme) {
            EXPECT_EQ(command->GetSchemeName(), c.scheme) << c.text;
        }
        EXPECT_FALSE(command->IsDisplayStylePieceSpecified());
    }
    std::unique_ptr<Nucleic> colored(Nucleic::Create("Tubes backbonecolor 300 -4 12"));
    EXPECT_EQ(colored->GetStyle(), 6);
    ASSERT_TRUE(colored->IsBackboneColorSpecified());
    // Components are clamped to the byte range: 300 becomes 255, -4 becomes 0 and 12 is kept.
    EXPECT_EQ(colored->GetBackboneColor(), Common::Color::FromBytes(255, 0, 12, 255));
    // A base-pair colour shuts out the scheme that follows it, so "Residue" is not taken up.
    std::unique_ptr<Nucleic> basepair(Nucleic::Create("color 1 2 3 colorscheme Residue"));
    EXPECT_TRUE(basepair->IsBasepairColorSpecified());
    EXPECT_FALSE(basepair->IsSchemeDefined());
    // A clause that is cut short or malformed rejects the whole text: too few numbers, a word
    // where a number belongs, no scheme name or an empty quoted one. Even the valid "Tubes" in the
    // last text does not save it.
    for (const char* bad : {"backbonecolor 1 2", "color 1 2 x", "colorscheme", "Tubes colorscheme \"\""})
        EXPECT_EQ(Nucleic::Create(bad), nullptr) << bad;
}

TEST(NucleicStyle, EveryRunResetsChainsWithoutABackboneColour)
{
    ChemDoc doc;
    Fixtures::AddNucleicAcid(doc, "ACGU");
    NucleicAcidChain* chain = All<NucleicAcidChain>(doc)[0];
    // Red is only there to be overwritten. The command has no backbone colour and no scheme, yet
    // its run must put the chain back to its default colour.
    chain->SetColor(kRed);
    Nucleic command(NucleicAcidChain::StyleTubes);
    command.UndefineScheme();
    ASSERT_TRUE(command.IsSuitable(&doc));
    ASSERT_TRUE(doc.ApplyCommand(command));
    // The colour bit is reported because of that reset, although the command itself sets no
    // colour.
    EXPECT_EQ(command.GetUpdateHint(), 0x801u);
    EXPECT_EQ(chain->GetColor(), chain->GetDefaultColor());
    EXPECT_FALSE(chain->HasValidColorScheme());
    for (NucleicAcid* n : All<NucleicAcid>(doc)) EXPECT_EQ(n->GetDisplayStyle(), NucleicAcidChain::StyleTubes);

    // Backbone and base-pair colours; the scheme step is skipped for a base-pair colour.
    command.SetBackboneColor(kBlue);
    command.SetBasepairColor(kRed);
    // The piece number is stored on the chain; the factory texts tested above never set it.
    command.SpecifyDisplayStylePiece(1);
    ASSERT_TRUE(doc.ApplyCommand(command));
    EXPECT_EQ(chain->GetColor(), kBlue);
    EXPECT_EQ(chain->GetDisplayStylePiece(), 1);
    for (NucleicAcid* n : All<NucleicAcid>(doc)) EXPECT_EQ(n->GetColor(), kRed);

    // A residue scheme drops the base-pair colour and colours each nucleotide by its base.
    command.SetSchemeName("Residue");
    // The base-pair colour goes as soon as the scheme is named, before the command is run.
    EXPECT_FALSE(command.IsBasepairColorSpecified());
    ASSERT_TRUE(doc.ApplyCommand(command));
    const std::vector<NucleicAcid*> nucleotides = All<NucleicAcid>(doc);
    EXPECT_EQ(nucleotides[0]->GetColor(), Common::Color::Red());     // A
    EXPECT_EQ(nucleotides[2]->GetColor(), Common::Color::Green());   // G

    // The custom scheme's name is not applied.
    nucleotides[0]->SetColor(kBlue);
    command.SetSchemeName("Custom");
    ASSERT_TRUE(doc.ApplyCommand(command));
    EXPECT_EQ(nucleotides[0]->GetColor(), kBlue);
}

TEST(NucleicStyle, InitialValuesAndSuitability)
{
    ChemDoc doc, water;
    Fixtures::AddWater(water);
    Nucleic probe;
    EXPECT_FALSE(probe.IsSuitable(&water));
    Fixtures::AddNucleicAcid(doc, "AC");
    Nucleic apply(NucleicAcidChain::StyleArrows);
    // Only a style and a backbone colour are given, so the "Residue" scheme read back below was
    // never named by this test.
    apply.SetBackboneColor(kBlue);
    ASSERT_TRUE(doc.ApplyCommand(apply));
    Nucleic read;
    read.SetInitialValues(doc.GetTreeRoot());
    EXPECT_EQ(read.GetStyle(), NucleicAcidChain::StyleArrows);
    EXPECT_TRUE(read.IsStyleDefined());
    EXPECT_TRUE(read.IsBackboneColorSpecified());
    EXPECT_EQ(read.GetBackboneColor(), kBlue);
    EXPECT_EQ(read.GetSchemeName(), "Residue");
    OrdCollection objects;
    read.GetObjectList(objects);
    // The list holds the chain together with its two nucleotides, A and C.
    EXPECT_EQ(objects.GetSize(), 3);
}

// ---------------------------------------------------------------- binding sites

using Site = CmdDisplayStyleBindingSite;

// The expected order is style, colorscheme with a name, transparency, then partition number, and
// each item may be left out. An item that comes too late is ignored without an error.
TEST(BindingSiteStyle, FactoryReadsItsItemsInOrderOnly)
{
    std::unique_ptr<Site> empty(Site::Create(""));
    // Empty text is not an empty command: it sets the "Points" scheme and transparency, but no
    // style and no partitioning.
    EXPECT_EQ(empty->GetSchemeName(), "Points");
    EXPECT_TRUE(empty->IsTransparentDefined());
    EXPECT_TRUE(empty->GetTransparent());
    EXPECT_FALSE(empty->IsStyleDefined());
    EXPECT_FALSE(empty->IsPartitioningDefined());

    std::unique_ptr<Site> all(Site::Create("SPHERES colorscheme Site opaque 3"));
    EXPECT_EQ(all->GetStyle(), BindingSite::StyleSpheres);
    EXPECT_EQ(all->GetSchemeName(), "Site");
    EXPECT_FALSE(all->GetTransparent());
    EXPECT_EQ(all->GetPartitioning(), 3);

    // Reading "opaque" moves past the place for a style, so "spheres" is not accepted any more.
    // The 2 behind it is then not read either.
    std::unique_ptr<Site> late(Site::Create("opaque spheres 2"));
    EXPECT_FALSE(late->IsStyleDefined());
    EXPECT_FALSE(late->GetTransparent());
    EXPECT_FALSE(late->IsPartitioningDefined());

    // The keyword without a name still counts as a defined scheme, with an empty name. The
    // nucleic-acid factory instead returns null for a bare "colorscheme".
    std::unique_ptr<Site> bare(Site::Create("points colorscheme"));
    EXPECT_TRUE(bare->IsSchemeDefined());
    EXPECT_TRUE(bare->GetSchemeName().IsEmpty());

    // Copy returns a base pointer to a new command that the caller owns, hence the cast and the
    // unique_ptr. This copy is taken before the probe radius is set and must not pick it up
    // afterwards.
    std::unique_ptr<Site> copy(static_cast<Site*>(all->Copy()));
    all->SetProbeRadius(7.0);
    std::unique_ptr<Site> copy2(static_cast<Site*>(all->Copy()));
    EXPECT_FALSE(copy->IsProbeRadiusDefined());
    EXPECT_TRUE(copy2->IsProbeRadiusDefined());
    EXPECT_DOUBLE_EQ(copy2->GetProbeRadius(), 7.0);
    // Setting and checking are separate: SetProbeRadius kept 7.0 and the copy carried it along,
    // although the validator refuses that value.
    EXPECT_FALSE(Site::ValidateProbeRadius(7.0));
    EXPECT_TRUE(Site::ValidateProbeRadius(0.1));
}

TEST(BindingSiteStyle, RunStylesSitesAndTheCustomColourComesLast)
{
    ChemDoc doc, water;
    Fixtures::AddWater(water);
    Site probe;
    EXPECT_FALSE(probe.IsSuitable(&water));
    Fixtures::AddReceptorWithSite(doc);
    BindingSite* site = All<BindingSite>(doc)[0];
    // The text sets all four items, and the custom colour is added afterwards. The site must end
    // up red, so the colour has to be applied after the "Partition" scheme.
    std::unique_ptr<Site> command(Site::Create("solidsurface colorscheme Partition transparent 2"));
    ASSERT_TRUE(command->IsSuitable(&doc));
    command->SetColor(kRed);
    ASSERT_TRUE(doc.ApplyCommand(*command));
    EXPECT_EQ(site->GetDisplayStyle(), BindingSite::StyleSolidSurface);
    EXPECT_TRUE(site->CheckSurfaceTransparent());
    EXPECT_EQ(site->GetColorPartitioning(), 2);
    EXPECT_EQ(site->GetColor(), kRed);
    EXPECT_EQ(command->GetUpdateHint(), 0x801u);

    // Style and transparency alone report content only.
    std::unique_ptr<Site> opaque(Site::Create("points colorscheme Unknown opaque"));
    ASSERT_TRUE(doc.ApplyCommand(*opaque));
    EXPECT_FALSE(site->CheckSurfaceTransparent());
    EXPECT_EQ(opaque->GetUpdateHint(), 0x1u);
}

TEST(BindingSiteStyle, InitialValuesOfferPartitionsOnlyWhenTheSitesShareACount)
{
    ChemDoc doc;
    Fixtures::AddReceptorWithSite(doc);
    Fixtures::AddReceptorWithSite(doc, {20, 0, 0});
    std::vector<BindingSite*> sites = All<BindingSite>(doc);
    ASSERT_EQ(sites.size(), 2u);
    // With 2 and 3 properties the sites have no common partition count, so the scheme list must
    // leave out "Partition".
    sites[0]->SetPropertyCount(2);
    sites[1]->SetPropertyCount(3);
    Site differ;
    differ.SetInitialValues(doc.GetTreeRoot());
    // CompareNoCase gives 0 for equal names, so a non-zero result means the entry is some other
    // scheme.
    for (const CString& name : differ.GetSchemeList()) EXPECT_NE(name.CompareNoCase("partition"), 0);
    EXPECT_FALSE(differ.IsPartitioningSuitable());
    sites[1]->SetPropertyCount(2);
    Site share;
    share.SetInitialValues(doc.GetTreeRoot());
    // The repeated call is deliberate: reading the values again must rebuild the partition list,
    // not append to it.
    share.SetInitialValues(doc.GetTreeRoot());
    EXPECT_TRUE(share.IsPartitioningSuitable());
    // Two entries come before "Partition 1" at index 2, which leaves two places for the shared
    // property count of 2: 2 + 2 = 4.
    ASSERT_EQ(share.GetPartitionList().GetSize(), 4);
    EXPECT_EQ(share.GetPartitionList()[2], "Partition 1");
}

// ---------------------------------------------------------------- labels

namespace {
// Makes two 3D labels and one text string, all blue. The second label differs from the others in
// font size, 14 against 12, and in the case of its face name. The tests rely on these differences
// and on the order of the returned vector.
std::vector<Annotation*> AddLabels(ChemDoc& doc)
{
    Annotation3d* a = Annotation3d::Create(doc.GetTreeRoot(), "one", kBlue, Font("Arial", 12), {0, 0, 0});
    Annotation3d* b = Annotation3d::Create(doc.GetTreeRoot(), "two", kBlue, Font("arial", 14), {1, 0, 0});
    auto* text = new TextStringAnnotation(doc.GetTreeRoot());
    text->SetFont(Font("Arial", 12));
    text->SetColor(kBlue);
    return {a, b, text};
}
} // namespace

TEST(LabelStyle, DefaultCommandSetsStyleZeroAndKeepsFonts)
{
    ChemDoc doc, water;
    Fixtures::AddWater(water);
    CmdDisplayStyleLabel command;
    EXPECT_FALSE(command.IsSuitable(&water));
    const std::vector<Annotation*> labels = AddLabels(doc);
    ASSERT_TRUE(command.IsSuitable(&doc));
    ASSERT_TRUE(doc.ApplyCommand(command));
    // Without a colour or a scheme only 0x1 is reported.
    EXPECT_EQ(command.GetUpdateHint(), 0x1u);
    // A command with no style given still writes style 0 to each label.
    for (Annotation* label : labels) EXPECT_EQ(label->GetDisplayStyle(), 0);
    EXPECT_EQ(labels[1]->GetFont(), Font("arial", 14));
    EXPECT_EQ(labels[0]->GetColor(), kBlue);

    command.SetFontSize(20);
    command.SetColor(kRed);
    command.SetDefaultColor(true);   // drops the colour: a real scheme
    command.SetColor(kRed);          // the custom colour wins over the default scheme
    ASSERT_TRUE(doc.ApplyCommand(command));
    for (Annotation* label : labels) {
        EXPECT_EQ(label->GetFont().GetSize(), 20);
        EXPECT_EQ(label->GetColor(), kRed);
    }
    // Size and face are set independently: all labels went to size 20, while this one kept its
    // lower-case face.
    EXPECT_EQ(labels[1]->GetFont().GetFace(), "arial");
    EXPECT_EQ(command.GetUpdateHint(), 0x801u);
}

TEST(LabelStyle, DefaultColourSwitchAndInitialValues)
{
    CmdDisplayStyleLabel command;
    // SetDefaultColor(false) removes only the default scheme, so "Other" is still defined after
    // it. Once SetDefaultColor(true) has replaced "Other", the same call leaves no scheme at all.
    command.SetSchemeName("Other");
    command.SetDefaultColor(false);
    EXPECT_TRUE(command.IsSchemeDefined());
    command.SetDefaultColor(true);
    EXPECT_TRUE(command.GetDefaultColor());
    command.SetDefaultColor(false);
    EXPECT_FALSE(command.IsSchemeDefined());

    ChemDoc doc;
    AddLabels(doc);
    CmdDisplayStyleLabel read;
    read.SetInitialValues(doc.GetTreeRoot());
    EXPECT_FALSE(read.IsFontFaceDefined());  // "Arial" and "arial" differ
    // The sizes are 12, 14 and 12, so there is no common value to report, whereas the blue they
    // share is read back.
    EXPECT_FALSE(read.IsFontSizeDefined());
    EXPECT_TRUE(read.IsColorDefined());
    EXPECT_EQ(read.GetColor(), kBlue);
    EXPECT_EQ(read.GetObjectCount(), 3);

    // Labels coloured by the default scheme take their default colour.
    CmdDisplayStyleLabel byDefault;
    byDefault.SetDefaultColor(true);
    ASSERT_TRUE(doc.ApplyCommand(byDefault));
    // Iterating over the base class reaches both the 3D labels and the text string.
    for (Annotation* label : Descendants<Annotation>(doc.GetTreeRoot()))
        EXPECT_EQ(label->GetColor(), label->GetDefaultColor());
}
