/*
 * Small documents from Fixtures are coloured through commands or the free Apply functions, and the
 * tests read the colours, recorded schemes and update hints back. A command is set up through its
 * constructor or setters and then run with Do or ApplyCommand; its hint is read afterwards, 0
 * where nothing was changed. ColoringState is tested by itself first, and the chain and
 * binding-site functions take one as their input. Two ways of colouring differ: SetColor on an
 * object, and ApplyScheme, which can also record the scheme that later queries look for. Element
 * colours are shared by all documents.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "coloring/CmdColorAtom.h"
#include "coloring/CmdSetColor.h"
#include "coloring/ColorAgreement.h"
#include "coloring/ColoringState.h"
#include "fixtures/Fixtures.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/NamedCollection.h"
#include "platform/model/molecules/BindingSite.h"
#include "platform/model/molecules/Element.h"
#include "platform/model/molecules/Molecule.h"
#include "platform/model/presentation/ColorSchemes.h"

using namespace Veltrane;
using namespace Veltrane_Commands;
using Common::Color;

namespace {
const Color kGreen = Color::FromBytes(0, 255, 0, 255);
const Color kRed = Color::FromBytes(255, 0, 0, 255);
const Color kBlue = Color::FromBytes(0, 0, 255, 255);

uint32_t Rgba(const Object* o) { return o->GetColor().GetRGBA(); }
} // namespace

// Two strengths of assignment are at work: Set stores a choice, Define a value found in the
// document that gives way to a choice, and Undefine drops both and brings the default back.
TEST(ColoringState, PairLevelsAndTheCustomColourRule)
{
    Coloring::ColoringState s;
    EXPECT_FALSE(s.IsColorDefined());
    EXPECT_EQ(s.GetColor(), kGreen);
    EXPECT_EQ(s.GetScheme(), "");
    EXPECT_FALSE(s.CheckAutoCalculateMinMaxValues());
    EXPECT_FALSE(s.IsCustomColorDefined());
    s.DefineColor(kRed);
    EXPECT_EQ(s.GetColor(), kRed);
    s.SetColor(kBlue);
    s.DefineColor(Color::White());  // a value found later does not replace the one set
    EXPECT_EQ(s.GetColor(), kBlue);
    s.UndefineColor();
    EXPECT_FALSE(s.IsColorDefined());
    EXPECT_EQ(s.GetColor(), kGreen);

    s.SetColor(kRed);
    // Naming a scheme discards the colour set before it, unless the name is Custom in whatever
    // letter case. The colour therefore has to be set again before the second attempt.
    s.SetScheme("Element");
    EXPECT_FALSE(s.IsColorDefined());
    s.SetColor(kRed);
    s.SetScheme("cUSTOM");
    EXPECT_TRUE(s.IsColorDefined());
    EXPECT_TRUE(s.IsCustomColorDefined());

    Coloring::ColoringState r;
    r.SetScheme("Residue");
    r.DefineColor(kRed);
    r.DefineScheme("Element");
    EXPECT_EQ(r.GetScheme(), "Residue");
    EXPECT_TRUE(r.IsColorDefined());

    r.DefineDefaultScheme("Element");
    r.SetAutoCalculateMinMaxValues(true);
    r.GetSchemeList().Add("x");
    // Clears the current values but keeps the default scheme, the automatic-bounds flag and the
    // scheme list.
    r.UndefineAll();
    EXPECT_FALSE(r.IsSchemeDefined());
    EXPECT_EQ(r.GetDefaultScheme(), "Element");
    EXPECT_TRUE(r.CheckAutoCalculateMinMaxValues());
    CStringArray appended;
    appended.Add("y");
    // This overload appends: the caller's y stays first and the stored x follows.
    r.GetSchemeList(appended);
    ASSERT_EQ(appended.GetSize(), 2);
    EXPECT_EQ(appended[0], "y");

    DefinableValuePair<int> pair(-1, false);
    EXPECT_EQ(pair.Get(), -1);
    pair.Define(3);
    pair.Undefine();
    EXPECT_EQ(pair.Get(), -1);
    EXPECT_FALSE(pair.IsDefined());
}

TEST(ColoringState, SpectrumConstructorsAndHistogramEquality)
{
    // Without bounds the map gets the placeholder range 0 to 1 and switches on automatic bounds;
    // passing 2 and 5 keeps them and leaves it off.
    Coloring::ColoringState automatic(Coloring::SpectrumBlueGreenRed, 4, false);
    ASSERT_TRUE(automatic.IsColorMapDefined());
    EXPECT_EQ(automatic.GetColorMap().GetSpectrumName(), "Blue-Green-Red");
    EXPECT_EQ(automatic.GetColorMap().GetMinValue(), 0.0);
    EXPECT_EQ(automatic.GetColorMap().GetMaxValue(), 1.0);
    EXPECT_EQ(automatic.GetColorMap().GetBands(), 4);
    EXPECT_TRUE(automatic.CheckAutoCalculateMinMaxValues());
    Coloring::ColoringState fixed(Coloring::SpectrumBlueGreenRed, 4, 2.0f, 5.0f, false);
    EXPECT_EQ(fixed.GetColorMap().GetMaxValue(), 5.0);
    EXPECT_FALSE(fixed.CheckAutoCalculateMinMaxValues());

    Coloring::HistogramData a;
    a.counts.SetSize(3);
    Coloring::HistogramData b = a;
    EXPECT_EQ(a, b);
    b.counts[1] = 7;
    EXPECT_NE(a, b);
    // A NaN is not equal to itself, so even an exact copy compares unequal. Code that uses this
    // comparison to detect a change will see one whenever a bound is NaN.
    a.minimum = std::nanf("");
    const Coloring::HistogramData copy = a;
    EXPECT_NE(a, copy);
}

TEST(ColorAgreement, SharedValueQueries)
{
    ChemDoc doc;
    Molecule* ethanol = Fixtures::AddEthanol(doc);
    OrdCollection none;
    // Starts red to show that a failed query resets its output to Color(). For an empty collection
    // the two queries part: there is no shared colour to report, yet nothing contradicts a given
    // one.
    Color c = kRed;
    EXPECT_FALSE(Coloring::IsColorDefined(none, c));
    EXPECT_EQ(c, Color());
    EXPECT_TRUE(Coloring::HasDefinedColor(none, kRed));

    OrdCollection atoms;
    for (Atom* a : Fixtures::AtomsOf(ethanol)) atoms.Add(a);
    for (Atom* a : Fixtures::AtomsOf(ethanol)) a->SetColor(a->GetAtomicNumber() == 6 ? kBlue : kRed);
    EXPECT_TRUE(Coloring::IsAtomCarbonsOnlyColorDefined(atoms, c));
    EXPECT_EQ(c, kBlue);
    EXPECT_FALSE(Coloring::IsColorDefined(atoms, c));
    OrdCollection withMolecule(atoms);
    withMolecule.Add(ethanol);
    EXPECT_FALSE(Coloring::IsAtomCarbonsOnlyColorDefined(withMolecule, c));
    OrdCollection hydrogens;
    for (Atom* a : Fixtures::AtomsOf(ethanol))
        if (a->IsHydrogen()) hydrogens.Add(a);
    EXPECT_FALSE(Coloring::IsAtomCarbonsOnlyColorDefined(hydrogens, c));
    EXPECT_TRUE(Coloring::IsColorDefined(hydrogens, c));
    EXPECT_EQ(c, kRed);
    OrdCollection two;
    two.Add(hydrogens.GetAt(0));
    two.Add(atoms.GetAt(0));
    EXPECT_FALSE(Coloring::HasDefinedColor(two, kRed));  // the second differs

    ColorSchemeWrapper scheme;
    // The atoms were painted directly, so no common scheme is recorded until ApplyScheme runs with
    // its record flag on.
    EXPECT_FALSE(Coloring::IsColorSchemeDefined(atoms, scheme));
    ColorSchemeElement().ApplyScheme(atoms, true);
    ASSERT_TRUE(Coloring::IsColorSchemeDefined(atoms, scheme));
    EXPECT_EQ(scheme.GetColorSchemeName(), "Element");
    EXPECT_TRUE(Coloring::HasDefinedColorScheme(atoms, scheme));
}

TEST(ColorAtom, ElementColoursFromTheTable)
{
    ChemDoc doc;
    Fixtures::AddEthanol(doc);
    Fixtures::AddTripeptide(doc);
    // Knowing Element as the default scheme is not the same as having chosen it, so Do has nothing
    // to apply.
    CmdColorAtom none;
    EXPECT_TRUE(none.IsDefaultSchemeDefined());
    EXPECT_EQ(none.GetDefaultScheme(), "Element");
    EXPECT_FALSE(none.Do(&doc));
    EXPECT_EQ(none.GetUpdateHint(), 0u);

    for (Atom* a : Fixtures::AtomsOf(doc.GetTreeRoot())) a->SetColor(kGreen);
    CmdColorAtom element(Coloring::AtomElement);
    EXPECT_EQ(element.GetScheme(), "Element");
    ASSERT_TRUE(element.IsSuitable(&doc));
    ASSERT_TRUE(doc.ApplyCommand(element));
    EXPECT_EQ(element.GetUpdateHint(), 0x800u);
    // Jmol's element colours.
    const struct {
        const char* symbol;
        uint32_t rgba;
    } expected[] = {{"C", 0x909090FF}, {"N", 0x3050F8FF}, {"O", 0xFF0D0DFF}, {"H", 0xFFFFFFFF}};
    for (Atom* a : Fixtures::AtomsOf(doc.GetTreeRoot()))
        for (const auto& e : expected)
            if (a->GetElementSymbol() == e.symbol) {
                EXPECT_EQ(Rgba(a), e.rgba) << e.symbol;
            }
    const struct {
        int z;
        uint32_t rgba;
    } table[] = {{16, 0xFFFF30FF}, {26, 0xE06633FF}};
    for (const auto& e : table) EXPECT_EQ(ElementFactory::GetElementFactory()->FindElementByAtomicNumber(e.z)->GetColor().GetRGBA(), e.rgba);
}

TEST(ColorAtom, CustomColourCarbonsOnlyAndStoredTargets)
{
    ChemDoc doc;
    Molecule* ethanol = Fixtures::AddEthanol(doc);
    CmdColorAtom carbons;
    carbons.SetColor(kRed);
    carbons.SetCarbonsOnly(true);
    ASSERT_TRUE(carbons.Do(&doc));
    for (Atom* a : Fixtures::AtomsOf(ethanol)) {
        if (a->GetAtomicNumber() == 6) {
            EXPECT_EQ(a->GetColor(), kRed);
        } else {
            EXPECT_NE(a->GetColor(), kRed);
        }
    }
    CmdColorAtom all;
    all.SetColor(kBlue);
    ASSERT_TRUE(all.Do(&doc));
    for (Atom* a : Fixtures::AtomsOf(ethanol)) EXPECT_EQ(a->GetColor(), kBlue);

    // Stored targets: the remaining ones are coloured; with all gone, every applicable atom.
    std::vector<Atom*> atoms = Fixtures::AtomsOf(ethanol);
    OrdCollection two;
    two.Add(atoms[0]);
    two.Add(atoms[1]);
    CmdColorAtom some;
    some.SetAtomsToColor(two);
    some.SetColor(kRed);
    // Deleting a target between SetAtomsToColor and Do is allowed; the command must skip it. From
    // here on the entry in atoms is a dangling pointer and may not be read.
    delete atoms[1];
    ASSERT_TRUE(some.Do(&doc));
    EXPECT_EQ(atoms[0]->GetColor(), kRed);
    EXPECT_EQ(atoms[2]->GetColor(), kBlue);
    // Now no stored target is left. Atom 2 was never one and stayed blue in the first run, so its
    // turning red proves the fallback to the whole document.
    delete atoms[0];
    ASSERT_TRUE(some.Do(&doc));
    EXPECT_EQ(atoms[2]->GetColor(), kRed);
}

TEST(ColorAtom, PropertyColourMapSetsBoundsAndInterpolates)
{
    ChemDoc doc;
    Molecule* m = Fixtures::AddEthanol(doc);
    std::vector<Atom*> atoms = Fixtures::AtomsOf(m);
    // Scores run 0, 1, 2 and so on, so the first atom sits at the low end, the last at the high
    // end, and atom 2 at 2 / top; with nine atoms that is 2 / 8 = 0.25.
    for (size_t i = 0; i < atoms.size(); ++i) atoms[i]->SetProperty("score", double(i));
    const double top = double(atoms.size() - 1);
    const struct {
        Coloring::SpectrumType spectrum;
        const char* name;
    } spectra[] = {{Coloring::SpectrumBlueRed, "Blue-Red"}, {Coloring::SpectrumRainbow1, "Rainbow1"},
                   {Coloring::SpectrumBlackWhite, "Black-White"}};
    for (const auto& s : spectra) {
        CmdColorAtom map("score", s.spectrum, 0, 0.0f, 1.0f, false);
        // The bounds 0 and 1 passed above are replaced by the scores' own range. If they stayed,
        // atom 2 with its score of 2 would already lie past the upper end.
        map.SetAutoCalculateMinMaxValues(true);
        ASSERT_TRUE(map.Do(&doc)) << s.name;
        const CString spectrum = Coloring::GetSpectrumName(s.spectrum);
        EXPECT_EQ(atoms.front()->GetColor(), ColorMapParameters::GetSpectrumColor(spectrum, 0.0)) << s.name;
        EXPECT_EQ(atoms.back()->GetColor(), ColorMapParameters::GetSpectrumColor(spectrum, 1.0)) << s.name;
        EXPECT_EQ(atoms[2]->GetColor(), ColorMapParameters::GetSpectrumColor(spectrum, 2.0 / top)) << s.name;
    }
}

TEST(ColorAtom, InitialValuesAndTaskTimes)
{
    ChemDoc empty;
    CmdColorAtom command(Coloring::AtomElement);
    command.SetCollectTaskTimes(true);
    command.SetInitialValues(empty.GetTreeRoot());
    std::vector<std::pair<std::string, double>> times;
    command.GetTaskTimes(times);
    EXPECT_EQ(times.size(), 4u);
    EXPECT_FALSE(command.IsSchemeDefined());

    ChemDoc doc;
    Molecule* m = Fixtures::AddEthanol(doc);
    OrdCollection atoms;
    for (Atom* a : Fixtures::AtomsOf(m)) atoms.Add(a);
    ColorSchemeElement().ApplyScheme(atoms, true);
    CmdColorAtom fill;
    fill.SetCollectTaskTimes(true);
    fill.SetInitialValues(doc.GetTreeRoot());
    times.clear();
    fill.GetTaskTimes(times);
    ASSERT_EQ(times.size(), 8u);
    EXPECT_EQ(times[0].first, "Assemble scheme list");
    EXPECT_EQ(times[7].first, "Check color scheme");
    // GetTaskTimes appends, so a second call without clearing doubles the count to 16.
    fill.GetTaskTimes(times);
    EXPECT_EQ(times.size(), 16u);
    EXPECT_EQ(fill.GetScheme(), "Element");
    EXPECT_FALSE(fill.IsColorMapDefined());
    CmdColorAtom copy(fill);
    times.clear();
    copy.GetTaskTimes(times);
    EXPECT_TRUE(times.empty());

    // A property map is stored under the property's name, so the reading command reports Partial
    // Charge as scheme and gets the spectrum back with it.
    CmdColorAtom mapped("Partial Charge", Coloring::SpectrumBlueRed, 4, -1.0f, 1.0f, false);
    ASSERT_TRUE(mapped.Do(&doc));
    CmdColorAtom again;
    again.SetInitialValues(doc.GetTreeRoot());
    EXPECT_EQ(again.GetScheme(), "Partial Charge");
    ASSERT_TRUE(again.IsColorMapDefined());
    EXPECT_EQ(again.GetColorMap().GetSpectrumName(), "Blue-Red");

    CmdColorAtom carbonsName;
    carbonsName.DefineCarbonColor(kRed);
    // Custom Carbons belongs to the names that keep a custom colour, here the one defined for
    // carbon.
    carbonsName.SetScheme("Custom Carbons");
    EXPECT_TRUE(carbonsName.IsCustomColorDefined());
}

TEST(SetColor, TextClampsAndPaintingUnselects)
{
    // Components are limited to 0 to 255 and missing or unreadable ones become 0, with alpha full:
    // 300, -5 and 128 give FF, 00 and 80, and the lone 12 gives 0C followed by zeros.
    const struct {
        const char* text;
        uint32_t rgba;
    } cases[] = {{"300 -5 128", 0xFF0080FF}, {"12", 0x0C0000FF}, {"", 0x000000FF}, {"abc", 0x000000FF}};
    for (const auto& c : cases) {
        CmdSetColor* command = CmdSetColor::Create(c.text);
        ChemDoc doc;
        Molecule* w = Fixtures::AddWater(doc);
        command->Do(&doc);
        EXPECT_EQ(Rgba(Fixtures::AtomsOf(w)[0]), c.rgba) << c.text;
        delete command;
    }
    ChemDoc doc;
    Molecule* water = Fixtures::AddWater(doc);
    Molecule* ethanol = Fixtures::AddEthanol(doc);
    water->Select(false);
    ethanol->Select(false);
    OIV::Array both;
    both.Add(water);
    both.Add(ethanol);
    CmdSetColor paint(both, kRed);
    // Before any run the hint is 1. Afterwards it is 0x808, against 0x800 for the command below
    // that leaves the selection alone, so the extra 8 goes with the unselecting.
    EXPECT_EQ(paint.GetUpdateHint(), 1u);
    ASSERT_TRUE(paint.Do(&doc));
    EXPECT_EQ(paint.GetUpdateHint(), 0x808u);
    EXPECT_FALSE(water->IsSelected());
    EXPECT_EQ(water->GetColor(), kRed);
    water->Select(false);
    CmdSetColor keep(water, kBlue, false, false);
    ASSERT_TRUE(keep.Do(&doc));
    EXPECT_EQ(keep.GetUpdateHint(), 0x800u);
    EXPECT_TRUE(water->IsSelected());

    ChemDoc emptyDoc;
    CmdSetColor nothing(kRed);
    EXPECT_FALSE(nothing.Do(&emptyDoc));
    EXPECT_EQ(nothing.GetUpdateHint(), 0u);
}

TEST(SetColor, ExpandPaintsGroupMembersAndDescendantsOnce)
{
    ChemDoc doc;
    Molecule* water = Fixtures::AddWater(doc);
    Molecule* ethanol = Fixtures::AddEthanol(doc);
    // The group refers to water without being its parent, so painting it has to go from the group
    // to its members and on to their atoms.
    auto* group = new NamedCollection(doc.GetTreeRoot(), "g");
    group->Add(water);
    group->Add(Fixtures::AtomsOf(water)[0]);  // a member inside another member
    CmdSetColor paint(group, kRed, true, true);
    ASSERT_TRUE(paint.Do(&doc));
    for (Atom* a : Fixtures::AtomsOf(water)) EXPECT_EQ(a->GetColor(), kRed);
    EXPECT_NE(Fixtures::AtomsOf(ethanol)[0]->GetColor(), kRed);
    Atom* lone = Fixtures::AtomsOf(ethanol)[0];
    // Expanding an atom must stop at the atom; its neighbour in the same molecule keeps its
    // colour.
    CmdSetColor single(lone, kBlue, true, true);
    ASSERT_TRUE(single.Do(&doc));
    EXPECT_EQ(lone->GetColor(), kBlue);
    EXPECT_NE(Fixtures::AtomsOf(ethanol)[1]->GetColor(), kBlue);
}

TEST(SetElementColor, BringsElementColouredAtomsToTheTable)
{
    ChemDoc doc;
    Molecule* ethanol = Fixtures::AddEthanol(doc);
    Molecule* water = Fixtures::AddWater(doc);
    OrdCollection ethanolAtoms;
    for (Atom* a : Fixtures::AtomsOf(ethanol)) ethanolAtoms.Add(a);
    // The record flag matters: the update finds its atoms by the recorded Element scheme, which
    // the directly painted water lacks.
    ColorSchemeElement().ApplyScheme(ethanolAtoms, true);
    CmdSetElementColor update;
    EXPECT_FALSE(update.Do(&doc));
    EXPECT_EQ(update.GetUpdateHint(), 0u);
    EXPECT_FALSE(update.IsUndoable());
    Element* carbon = ElementFactory::GetElementFactory()->FindElementByAtomicNumber(6);
    const Color before = carbon->GetColor();
    carbon->SetColor(kRed);
    for (Atom* a : Fixtures::AtomsOf(water)) a->SetColor(kBlue);
    ASSERT_TRUE(update.Do(&doc));
    EXPECT_EQ(update.GetUpdateHint(), 0x800u);
    for (Atom* a : Fixtures::AtomsOf(ethanol))
        if (a->GetAtomicNumber() == 6) {
            EXPECT_EQ(a->GetColor(), kRed);
        }
    for (Atom* a : Fixtures::AtomsOf(water)) EXPECT_EQ(a->GetColor(), kBlue);  // other schemes untouched
    carbon->SetColor(before);
}

TEST(ColorAgreement, ChainAndSiteApplication)
{
    ChemDoc doc;
    Molecule* peptide = Fixtures::AddTripeptide(doc);
    OrdCollection chains, residues;
    // Visits the nodes below the peptide in tree order, so residue 0 is the N-terminal end and
    // residue 2 the C-terminal one.
    for (TreeNode* n = peptide->NextInTree(peptide); n; n = n->NextInTree(peptide)) {
        if (n->IsA(AminoAcidChain::classType)) chains.Add(n);
        if (n->IsA(AminoAcid::classType)) residues.Add(n);
    }
    ASSERT_EQ(chains.GetSize(), 1);
    ASSERT_EQ(residues.GetSize(), 3);
    Coloring::ColoringState state;
    state.SetScheme("N-to-C Terminal");
    // This scheme depends on a residue's place in its chain, so residues alone are refused; the
    // chain alone is enough and its residues get painted.
    EXPECT_FALSE(Coloring::ApplyAminoAcidChainColorScheme(doc.GetTreeRoot(), OrdCollection(), residues, state));
    ASSERT_TRUE(Coloring::ApplyAminoAcidChainColorScheme(doc.GetTreeRoot(), chains, OrdCollection(), state));
    EXPECT_EQ(residues.GetAt(0)->GetColor(), ColorMapParameters::GetSpectrumColor("Blue-Red", 0.0));
    EXPECT_EQ(residues.GetAt(2)->GetColor(), ColorMapParameters::GetSpectrumColor("Blue-Red", 1.0));
    state.SetScheme("Secondary Type");
    ASSERT_TRUE(Coloring::ApplyAminoAcidChainColorScheme(doc.GetTreeRoot(), OrdCollection(), residues, state));
    EXPECT_EQ(residues.GetAt(1)->GetColor(), Color::White());  // coil
    state.SetScheme("Hydrophobicity");
    // The value checked below lies (1.8 + 4.5) / 9 = 0.7 of the way from blue to red; the band
    // count 0 keeps the ramp smooth, so that the position is not rounded to a band.
    state.SetColorMap(ColorMapParameters("Blue-Red", false, -4.5, 4.5, 0));
    ASSERT_TRUE(Coloring::ApplyAminoAcidChainColorScheme(doc.GetTreeRoot(), chains, OrdCollection(), state));
    // ALA 1.8 on a -4.5..4.5 ramp.
    EXPECT_EQ(residues.GetAt(0)->GetColor(), ColorMapParameters::GetSpectrumColor("Blue-Red", (1.8 + 4.5) / 9.0));

    auto* site = new BindingSite(peptide);
    // Four points split into 2 partitions makes two per part: points 0 and 1 share a colour and
    // point 2 starts the next.
    for (int i = 0; i < 4; ++i) new BindingSitePoint(site);
    OrdCollection sites;
    sites.Add(site);
    int parts = 0;
    EXPECT_FALSE(Coloring::IsBindingSiteColorPartitioningDefined(sites, parts));
    EXPECT_EQ(parts, -1);
    site->SetColorPartitioning(2);
    ASSERT_TRUE(Coloring::IsBindingSiteColorPartitioningDefined(sites, parts));
    EXPECT_EQ(parts, 2);
    state.SetScheme("Partition");
    ASSERT_TRUE(Coloring::ApplyBindingSiteColorScheme(doc.GetTreeRoot(), sites, state));
    EXPECT_EQ(site->GetChild(0)->GetColor(), site->GetChild(1)->GetColor());
    EXPECT_NE(site->GetChild(1)->GetColor(), site->GetChild(2)->GetColor());
    state.SetScheme("Element");
    EXPECT_FALSE(Coloring::ApplyBindingSiteColorScheme(doc.GetTreeRoot(), sites, state));
}
