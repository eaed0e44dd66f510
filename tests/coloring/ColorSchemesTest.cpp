// The stand-in's colour schemes, colour maps, property queries and tree queries.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/model/presentation/ColorSchemes.h"
#include "platform/model/molecules/Element.h"
#include "platform/model/core/PropertyUtils.h"
#include "platform/model/core/TreeQueries.h"
#include "platform/utils/ColorMapParameters.h"
#include "fixtures/Fixtures.h"

using namespace Veltrane;
using Common::Color;

namespace {

TEST(ColorMapParameters, ValuesToColours)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The constructor takes spectrum, clip flag, minimum, maximum and band count, with 0 bands
    // meaning a smooth ramp. The banded rows fit band floor(position * bands), coloured at band /
    // (bands - 1): the infinite range puts 0.0 halfway, so with 4 bands it is band 2 and position
    // 2/3. One band, or an empty range, gives the middle colour. An inverted range is measured
    // from its first bound, so 1.0 on a range from 1 to 0 is the start.
    struct Case {
        const char* label;
        ColorMapParameters p;
        double value;
        bool colored;
        Color expected;
    } cases[] = {
        {"low end", ColorMapParameters("Blue-Green-Red", false, 0, 1, 0), 0.0, true, Color::Blue()},
        {"middle", ColorMapParameters("Blue-Green-Red", false, 0, 1, 0), 0.5, true, Color::Green()},
        {"high end", ColorMapParameters("Blue-Green-Red", false, 0, 1, 0), 1.0, true, Color::Red()},
        {"spectrum name without hyphens", ColorMapParameters("bluegreenred", false, 0, 1, 0), 1.0, true, Color::Red()},
        {"unknown spectrum", ColorMapParameters("Sunset", false, 0, 1, 0), 0.0, true, Color::Blue()},
        {"below the range takes the end", ColorMapParameters("Red-Blue", false, 0, 1, 0), -5.0, true, Color::Red()},
        {"above the range, clipped", ColorMapParameters("Red-Blue", true, 0, 1, 0), 1.5, false, Color()},
        {"on the range end, clipped", ColorMapParameters("Red-Blue", true, 0, 1, 0), 1.0, true, Color::Blue()},
        {"two bands, low half", ColorMapParameters("Black-White", false, 0, 1, 2), 0.49, true, Color::Black()},
        {"two bands, high half", ColorMapParameters("Black-White", false, 0, 1, 2), 0.51, true, Color::White()},
        {"one band", ColorMapParameters("Blue-Green-Red", false, 0, 1, 1), 0.0, true, Color::Green()},
        {"huge band count", ColorMapParameters("Black-White", false, 0, 1, 2147483647), 1.0, true, Color::White()},
        {"empty range", ColorMapParameters("Blue-Green-Red", false, 2, 2, 0), 7.0, true, Color::Green()},
        {"inverted range", ColorMapParameters("Blue-Red", false, 1, 0, 0), 1.0, true, Color::Blue()},
        {"not a number", ColorMapParameters("Blue-Red", false, 0, 1, 0), nan, false, Color()},
        {"infinite value", ColorMapParameters("Blue-Red", false, 0, 1, 4), inf, true, Color::Red()},
        {"infinite range", ColorMapParameters("Blue-Red", false, -inf, inf, 4), 0.0, true,
         ColorMapParameters::GetSpectrumColor("Blue-Red", 2.0 / 3.0)},
    };
    for (const Case& c : cases) {
        Color got;
        EXPECT_EQ(c.colored, c.p.MapValue(c.value, got)) << c.label;
        // When MapValue reports no colour, the table's Color() is a filler and got is not
        // compared.
        if (c.colored) {
            EXPECT_EQ(c.expected.ToHex(), got.ToHex()) << c.label;
        }
    }
    const ColorMapParameters defaults;
    EXPECT_EQ("Blue-Green-Red", defaults.GetSpectrumName().str());
    EXPECT_EQ(4, defaults.GetBands());
    // Spectrum names match without regard to case, spaces or hyphens. An unknown name is reported
    // here, yet the mapping above still produces a colour for Sunset.
    EXPECT_TRUE(ColorMapParameters::IsKnownSpectrum("Rainbow 2 Reversed"));
    EXPECT_TRUE(ColorMapParameters::IsKnownSpectrum("RAINBOW2REVERSED"));
    EXPECT_FALSE(ColorMapParameters::IsKnownSpectrum("Rainbow 3"));
}

TEST(ColorSchemes, WrapperEqualityIsClassAndArguments)
{
    const ColorMapParameters p("Red-Blue", false, 0, 1, 4);
    // Differs from p in the maximum alone, 2 instead of 1, which must be enough to make two
    // colour-map schemes unequal.
    const ColorMapParameters q("Red-Blue", false, 0, 2, 4);
    EXPECT_EQ(ColorSchemeWrapper(), ColorSchemeWrapper());
    EXPECT_NE(ColorSchemeWrapper(), ColorSchemeWrapper(ColorSchemeElement()));
    EXPECT_EQ(ColorSchemeWrapper(ColorSchemeElement()), ColorSchemeWrapper(ColorSchemeElement()));
    EXPECT_NE(ColorSchemeWrapper(ColorSchemeElement()), ColorSchemeWrapper(ColorSchemeMolecule()));
    EXPECT_EQ(ColorSchemeWrapper(CustomColorScheme(Color::Red())), ColorSchemeWrapper(CustomColorScheme(Color::Red())));
    EXPECT_NE(ColorSchemeWrapper(CustomColorScheme(Color::Red())), ColorSchemeWrapper(CustomColorScheme(Color::Blue())));
    EXPECT_NE(ColorSchemeWrapper(ColorMapColorScheme("a", p)), ColorSchemeWrapper(ColorMapColorScheme("a", q)));
    EXPECT_NE(ColorSchemeWrapper(ColorMapColorScheme("a", p)), ColorSchemeWrapper(ColorMapColorScheme("b", p)));
    EXPECT_NE(ColorSchemeWrapper(ColorSchemeNamed("Chain")), ColorSchemeWrapper(ColorSchemeNamed("Residue")));
    EXPECT_NE(ColorSchemeWrapper(ColorSchemeElement(Ostrel::ObjectId::Make(1, 0, 0))),
              ColorSchemeWrapper(ColorSchemeElement()));
    EXPECT_EQ("", ColorSchemeWrapper().GetColorSchemeName().str());
    EXPECT_EQ("Custom", CustomColorScheme::GetDefaultName().str());
    EXPECT_EQ("Grid", GridColorScheme::GetColorSchemeName().str());
}

TEST(ColorSchemes, TypesOutsideTheTableMatchThemselvesAndTheirRegisteredParents)
{
    namespace T = ColorSchemeTypes;
    EXPECT_TRUE(T::IsDerived(T::ColorSchemePartialCharge, T::ColorMapColorSchemeBase));
    EXPECT_TRUE(T::IsDerived(T::ColorSchemePartialCharge, T::ColorScheme));
    EXPECT_FALSE(T::IsDerived(T::ColorSchemeElement, T::ColorMapColorSchemeBase));
    EXPECT_FALSE(T::IsDerived(T::None, T::None));
    // This id has no entry at first, so it matches itself and nothing above it. Registering a
    // parent links it in, and the check then climbs further, from ColorMapColorSchemeBase to
    // ColorScheme.
    const uint16_t extra = 0x7F00;
    EXPECT_TRUE(T::IsDerived(extra, extra));
    EXPECT_FALSE(T::IsDerived(extra, T::ColorScheme));
    // Registrations go into a table shared by the process and are not undone here, so other tests
    // must not rely on these ids being unregistered.
    T::RegisterType(extra, T::ColorMapColorSchemeBase);
    EXPECT_TRUE(T::IsDerived(extra, T::ColorMapColorSchemeBase));
    EXPECT_TRUE(T::IsDerived(extra, T::ColorScheme));
    // Each of the two ids names the other as its parent. A climb that simply followed parents
    // until the root would never end.
    T::RegisterType(extra + 1, extra + 2);
    T::RegisterType(extra + 2, extra + 1);
    EXPECT_FALSE(T::IsDerived(extra + 1, T::ColorScheme)) << "a registration loop ends";
}

TEST(ColorSchemes, ElementSchemeFollowsTheElementTable)
{
    ChemDoc doc;
    Molecule* water = Fixtures::AddWater(doc);
    Element* oxygen = ElementFactory::GetElementFactory()->FindElement("O");
    // The element table is shared by all documents, so the original colour is kept and put back
    // further down.
    const Color original = oxygen->GetColor();
    oxygen->SetColor(Color::Yellow());
    ColorSchemeElement().ApplyScheme(water, true);
    EXPECT_FALSE(water->HasValidColorScheme()) << "an element scheme does not colour a molecule";
    Atom* o = Fixtures::FindAtom(water, "O");
    // With false the atom takes the colour but no scheme is recorded on it, so the atom cannot
    // tell afterwards where the colour came from.
    ColorSchemeElement().ApplyScheme(o, false);
    EXPECT_EQ(Color::Yellow(), o->GetColor());
    EXPECT_FALSE(o->HasValidColorScheme()) << "without the record flag no holder is left";
    oxygen->SetColor(original);
    // The atom is still yellow while the table is back to the original. Reapplying the recorded
    // scheme must read the table again to bring the atom in line.
    o->SetColorSchemeWrapper(ColorSchemeWrapper(ColorSchemeElement()));
    o->ReapplyColorScheme();
    EXPECT_EQ(original, o->GetColor());
}

TEST(ColorSchemes, ContainerSchemesAndFallbacks)
{
    ChemDoc doc;
    Molecule* peptide = Fixtures::AddTripeptide(doc);
    Molecule* water = Fixtures::AddWater(doc);
    OrdCollection atoms;
    for (Atom* a : Fixtures::AtomsOf(doc.GetTreeRoot())) atoms.Add(a);
    ColorSchemeChain().ApplyScheme(atoms, true);
    EXPECT_EQ(ColorByIndexTables::GetPaletteColor(0), Fixtures::FindAtom(peptide, "CA")->GetColor());
    Atom* waterO = Fixtures::FindAtom(water, "O");
    EXPECT_EQ(waterO->GetElement()->GetColor(), waterO->GetColor()) << "an atom outside any chain";

    peptide->SetColor(Color::Cyan());
    ColorSchemeMoleculeColor().ApplyScheme(atoms, true);
    EXPECT_EQ(Color::Cyan(), Fixtures::FindAtom(peptide, "N")->GetColor());

    // Child 0 of child 0 is the first residue, the direct parent of its atoms. The parent scheme
    // stops there and gives orange, where the molecule scheme before it reached up to the cyan
    // molecule.
    auto* residue = static_cast<TreeNode*>(peptide->GetChild(0)->GetChild(0));
    residue->SetColor(Color::Orange());
    ColorSchemeParentColor().ApplyScheme(atoms, true);
    EXPECT_EQ(Color::Orange(), Fixtures::FindAtom(residue, "N")->GetColor());

    // One hydrogen is marked R and the other has no value, so both the mapped colour and the grey
    // fallback are seen.
    Fixtures::FindAtom(water, "H1")->SetProperty("Chirality", "R");
    ColorSchemeChirality().ApplyScheme(atoms, true);
    EXPECT_EQ(Color::Orange(), Fixtures::FindAtom(water, "H1")->GetColor());
    EXPECT_EQ(Color::Grey(), Fixtures::FindAtom(water, "H2")->GetColor());
}

TEST(PropertyUtils, ValuesComeFromTheObjectThenItsClassThenItsAncestors)
{
    ChemDoc doc;
    Molecule* water = Fixtures::AddWater(doc);
    Atom* o = Fixtures::FindAtom(water, "O");
    // Score exists on the molecule alone, so reading it from the oxygen shows the climb to an
    // ancestor.
    water->SetProperty("Score", 7.0);
    o->SetPartialCharge(-0.6);
    double v = 0;
    ASSERT_TRUE(PropertyUtils::GetNumericPropertyValue(*o, "Score", v));
    EXPECT_DOUBLE_EQ(7.0, v);
    ASSERT_TRUE(PropertyUtils::GetNumericPropertyValue(*o, "Partial Charge", v));
    EXPECT_DOUBLE_EQ(-0.6, v);
    // Now two sources hold this name: the charge set on the atom, -0.6, and this stored property,
    // 0.25.
    o->SetProperty("Partial Charge", 0.25);
    ASSERT_TRUE(PropertyUtils::GetNumericPropertyValue(*o, "Partial Charge", v));
    EXPECT_DOUBLE_EQ(0.25, v) << "the object's own property comes first";
    ASSERT_TRUE(PropertyUtils::GetNumericPropertyValue(*o, "Atomic Number", v));
    EXPECT_DOUBLE_EQ(8.0, v);
    // Text under the name counts as no numeric value. The next check shows that the search does
    // not go down: a molecule does not answer for its atoms' atomic numbers.
    o->SetProperty("Label", "text");
    EXPECT_FALSE(PropertyUtils::GetNumericPropertyValue(*o, "Label", v));
    EXPECT_FALSE(PropertyUtils::GetNumericPropertyValue(*water, "Atomic Number", v));

    OrdCollection atoms;
    for (Atom* a : Fixtures::AtomsOf(water)) atoms.Add(a);
    // H1 has a value that is not a number and the oxygen has none, so H2's 2.0 is both minimum and
    // maximum.
    Fixtures::FindAtom(water, "H1")->SetProperty("B", std::nan(""));
    Fixtures::FindAtom(water, "H2")->SetProperty("B", 2.0);
    float min = -9, max = 9;
    PropertyUtils::GetMinMaxPropertyValues(atoms, "B", min, max);
    EXPECT_FLOAT_EQ(2.0f, min) << "a value that is not a number is left out";
    EXPECT_FLOAT_EQ(2.0f, max);
    // Values outside any expected result show whether the outputs were written: with no match, -9
    // and 9 must survive.
    min = -9, max = 9;
    PropertyUtils::GetMinMaxPropertyValues(atoms, "Missing", min, max);
    EXPECT_FLOAT_EQ(-9.0f, min);
    EXPECT_FLOAT_EQ(9.0f, max);
}

TEST(TreeQueries, ParentIteratorAndClassNames)
{
    ChemDoc doc;
    Molecule* water = Fixtures::AddWater(doc);
    Molecule* peptide = Fixtures::AddTripeptide(doc);
    std::vector<Object*> parents;
    ParentIterator it(doc.GetTreeRoot(), FilterType(Atom::classType), false);
    while (Object* p = it.GetNext()) parents.push_back(p);
    // Containers are reported once however many atoms they hold. The chain and the peptide
    // molecule are missing because their direct children are not atoms.
    ASSERT_EQ(4u, parents.size()) << "water and the three residues";
    EXPECT_EQ(water, parents[0]);
    EXPECT_EQ(peptide->GetChild(0)->GetChild(0), parents[1]);

    ParentIterator fromMolecule(water, FilterType(Atom::classType), false);
    EXPECT_EQ(water, fromMolecule.GetNext()) << "the start itself is a container";
    EXPECT_EQ(nullptr, fromMolecule.GetNext());

    CStringArray names;
    GetClassNames(doc.GetTreeRoot(), names, FilterType(Chain::classType), false, true);
    ASSERT_EQ(1, names.GetSize());
    EXPECT_EQ("AminoAcidChain", names[0].str());
}

} // namespace
