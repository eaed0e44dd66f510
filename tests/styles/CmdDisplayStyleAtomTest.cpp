// The atom display style: its factory, its run on a document, its dialog values, and the
// Styling helpers.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/model/core/ChemDoc.h"
#include "platform/model/presentation/ColorSchemes.h"
#include "platform/model/molecules/Element.h"
#include "platform/model/surfaces/SolidSurface.h"
#include "styles/CmdDisplayStyleAtom.h"
#include "styles/Styling.h"
#include "fixtures/Fixtures.h"

using namespace Veltrane;
using Veltrane_Commands::CmdDisplayStyleAtom;
namespace Styling = Veltrane_Commands::Styling;

namespace {

// Restores the process-wide atom size defaults that applied styles may change.
class AtomStyleTest : public testing::Test {
protected:
    // Googletest builds a new fixture object for each test, and this runs before the test body, so
    // the saved values are those in force before any command of that test.
    void SetUp() override
    {
        cpk_ = Atom::GetCPKScaleDefault();
        ball_ = Atom::GetBallSizeDefault();
        stick_ = Atom::GetStickRadiusDefault();
    }
    // Googletest calls this even when an ASSERT has ended the test body early, so a failing test
    // does not hand its sizes on to the next one.
    void TearDown() override
    {
        Atom::SetCPKScaleDefault(cpk_);
        Atom::SetBallSizeDefault(ball_);
        Atom::SetStickRadiusDefault(stick_);
    }

    // Applies a command made from text to the document as the host does.
    bool ApplyText(const char* text)
    {
        // Create hands back a raw pointer that the caller must free, hence the unique_ptr here and
        // at every other call of the factory.
        std::unique_ptr<CmdDisplayStyleAtom> command(CmdDisplayStyleAtom::Create(text));
        // Cleared first, so that a command turned down by IsSuitable leaves 0 behind and not the
        // hint of an earlier call.
        lastHint_ = 0;
        if (!command->IsSuitable(&doc_)) return false;
        const bool ok = doc_.ApplyCommand(*command);
        // The hint is read after the run and before the command is destroyed at the end of this
        // method. It is stored whatever ApplyCommand returned.
        lastHint_ = command->GetUpdateHint();
        return ok;
    }

    // Walks the tree anew on each call, so molecules added between two calls are found. The
    // pointers belong to the document's tree, not to the caller.
    std::vector<Atom*> Atoms() const { return Fixtures::AtomsOf(doc_.GetTreeRoot()); }

    static Common::Color ElementColor(const Atom* atom) { return atom->GetElement()->GetColor(); }

    // Each test gets its own document, so molecules, selection and command history never carry
    // over between tests. Only the static size defaults need SetUp and TearDown.
    ChemDoc doc_;
    unsigned lastHint_ = 0;

private:
    float cpk_ = 0, ball_ = 0, stick_ = 0;
};

// ---------------------------------------------------------------- factory

struct FactoryCase {
    // The default arguments let a row stop after its last expected value. In {"Stick StickSize
    // 1.0", 2, true, {}, {}, 1.0f} the two empty braces stand for CPK scale and ball size, which
    // must stay undefined, and the scheme and both flags fall back to their defaults.
    FactoryCase(std::string text, std::optional<int> style = {}, std::optional<bool> showBondOrder = {},
                std::optional<float> cpk = {}, std::optional<float> ball = {}, std::optional<float> stick = {},
                std::optional<std::string> scheme = {}, bool autoMinMax = false, bool mapping = false)
        : text(std::move(text)), style(style), showBondOrder(showBondOrder), cpk(cpk), ball(ball), stick(stick),
          scheme(std::move(scheme)), autoMinMax(autoMinMax), mapping(mapping)
    {
    }
    std::string text;
    // An empty optional here and in the fields below is an expectation of its own: the command
    // must report that value as not defined. It does not mean that the value goes unchecked.
    std::optional<int> style;
    std::optional<bool> showBondOrder;
    std::optional<float> cpk, ball, stick;
    std::optional<std::string> scheme;
    bool autoMinMax = false;
    bool mapping = false;
};

// A value with its defined flag, as the table writes it.
template <class T>
std::optional<T> Defined(bool defined, T value)
{
    // Drops the value when the flag is off, so a test never depends on what a getter returns for
    // an undefined setting. The getter is still called, since its result is passed in as an
    // argument.
    return defined ? std::optional<T>(value) : std::nullopt;
}

// The rows fix the grammar of the text. Words match in any case. A size out of range is ignored
// and does not spoil the rest: StickSize 1.0 is taken, 1.01 and 0.05 are not. Of repeated options
// the last valid one counts, so CPKScale 1 then 2 gives 2, but 2.5 then 3 stays at 2.5. Automatic
// range is expected with a scheme unless both Min and Max are given, and a colour mapping only
// where a Spectrum is named.
TEST_F(AtomStyleTest, FactoryTextsAndTheCommandsTheyMake)
{
    // A single word of 100000 characters must be treated like any other unknown word: a command
    // comes back with nothing defined.
    const std::string longWord(100000, 'x');
    const FactoryCase cases[] = {
        {"BallandStick", 3, true},
        {"ballandstick", 3, true},
        {"BallandStickSingle", 8, false},
        {"CPK", 4, {}},
        {"Off", 0, {}},
        {"Line", 1, true},
        {"Stick", 2, true},
        {"Polyhedron", 5, {}},
        {"LineSingle", 6, false},
        {"StickSingle", 7, false},
        {"ScaledBallAndStick", 9, true},
        {"SCALEDBALLANDSTICKSINGLE", 10, false},
        {"Stick StickSize 1.0", 2, true, {}, {}, 1.0f},
        {"Stick StickSize 1.01", 2, true},
        {"StickSize 0.05"},
        {"StickSize thin"},
        {"StickSize"},
        {"BallSize 2.0", {}, {}, {}, 2.0f},
        {"BallSize 2.1"},
        {"CPKScale 0.1", {}, {}, 0.1f},
        {"CPKScale 2.5", {}, {}, 2.5f},
        {"CPKScale 1.5", {}, {}, 1.5f},
        {"CPK CPKScale 1 CPKScale 2", 4, {}, 2.0f},
        {"CPK CPKScale 2.5 CPKScale 3", 4, {}, 2.5f},
        {"cpkscale 1.2 BALLSIZE 0.5 stickSize 0.2", {}, {}, 1.2f, 0.5f, 0.2f},
        {"Stick Bands 0 StickSize 0.3", 2, true, {}, {}, 0.3f},
        {"Wireframe"},
        {""},
        {longWord},
        {"ColorScheme"},
        {"ColorScheme Element", {}, {}, {}, {}, {}, "Element", true},
        {"ColorScheme Element StickSize 0.4", {}, {}, {}, {}, 0.4f, "Element", true},
        {"ColorScheme Charge Min 0.5", {}, {}, {}, {}, {}, "Charge", true},
        {"ColorScheme Charge Min 0.5 Max 1", {}, {}, {}, {}, {}, "Charge", false},
        {"colorscheme Charge spectrum Red-White-Blue bands 8 min -1 max 1 clip true", {}, {}, {}, {}, {}, "Charge",
         false, true},
        {"ColorScheme \"Partial Charge\" Spectrum \"Rainbow 1\"", {}, {}, {}, {}, {}, "Partial Charge", true, true},
    };
    for (const FactoryCase& c : cases) {
        // Cut to 60 characters so that a failure in the row with the very long word does not flood
        // the output.
        SCOPED_TRACE(c.text.substr(0, 60));
        std::unique_ptr<CmdDisplayStyleAtom> cmd(CmdDisplayStyleAtom::Create(c.text.c_str()));
        // The lines below dereference the command, so a null result has to end the test here. The
        // EXPECT checks after it let the remaining rows run.
        ASSERT_NE(nullptr, cmd);
        // The cast makes Defined yield an optional of int, to match the type of the table's
        // column.
        EXPECT_EQ(c.style, Defined(cmd->IsStyleDefined(), int(cmd->GetStyle())));
        EXPECT_EQ(c.showBondOrder, Defined(cmd->IsShowBondOrderDefined(), cmd->GetShowBondOrder()));
        // Optionals are compared with ==, so the sizes must match exactly, without the tolerance
        // EXPECT_FLOAT_EQ would give.
        EXPECT_EQ(c.cpk, Defined(cmd->IsCPKScaleDefined(), cmd->GetCPKScale()));
        EXPECT_EQ(c.ball, Defined(cmd->IsBallSizeDefined(), cmd->GetBallSize()));
        EXPECT_EQ(c.stick, Defined(cmd->IsStickSizeDefined(), cmd->GetStickSize()));
        EXPECT_EQ(c.scheme, Defined(cmd->IsSchemeDefined(), cmd->GetSchemeName().str()));
        EXPECT_EQ(c.autoMinMax, cmd->GetAutoMinMax());
        EXPECT_EQ(c.mapping, cmd->IsColorMappingDefined());
        // None of the texts sets a fixed colour. The tests that need one call SetColor on the
        // finished command.
        EXPECT_FALSE(cmd->IsColorDefined());
    }
}

// The table above only checks that a mapping is defined. This test checks the numbers and the
// spectrum name that the mapping carries.
TEST_F(AtomStyleTest, FactoryColourMapTakesTheReadValues)
{
    std::unique_ptr<CmdDisplayStyleAtom> cmd(
        CmdDisplayStyleAtom::Create("colorscheme Charge spectrum Red-White-Blue bands 8 min -1 max 1 clip true"));
    const ColorMapParameters p = cmd->GetColorMapParameters();
    EXPECT_EQ("Red-White-Blue", p.GetSpectrumName().str());
    EXPECT_EQ(8, p.GetBands());
    EXPECT_FLOAT_EQ(-1.0f, p.GetMin());
    EXPECT_FLOAT_EQ(1.0f, p.GetMax());
    EXPECT_TRUE(p.GetClip());

    // Without the other options the defaults of the grammar fill in.
    cmd.reset(CmdDisplayStyleAtom::Create("ColorScheme Charge Spectrum Blue-Red"));
    // Only the spectrum was given, so bands, range and clipping come out as 4, 0 to 1 and off. The
    // range shown here is the one before any run; a run with automatic range replaces it with the
    // values found on the atoms.
    const ColorMapParameters q = cmd->GetColorMapParameters();
    EXPECT_EQ("Blue-Red", q.GetSpectrumName().str());
    EXPECT_EQ(4, q.GetBands());
    EXPECT_FLOAT_EQ(0.0f, q.GetMin());
    EXPECT_FLOAT_EQ(1.0f, q.GetMax());
    EXPECT_FALSE(q.GetClip());
}

// A null pointer is accepted like an empty text: the factory still returns a command, and the
// caller gets no null back.
TEST_F(AtomStyleTest, NullTextGivesACommandWithNothingDefined)
{
    std::unique_ptr<CmdDisplayStyleAtom> cmd(CmdDisplayStyleAtom::Create(nullptr));
    ASSERT_NE(nullptr, cmd);
    EXPECT_FALSE(cmd->IsStyleDefined());
    EXPECT_FALSE(cmd->IsSchemeDefined());
}

TEST_F(AtomStyleTest, TypedConstructors)
{
    // A command built without text still names a default scheme, and it changes the defaults for
    // new atoms unless told otherwise.
    CmdDisplayStyleAtom plain;
    EXPECT_EQ("Element", plain.GetDefaultColorSchemeName().str());
    EXPECT_TRUE(plain.GetSetSizeDefaults());
    EXPECT_EQ("#00FF00FF", plain.GetCarbonsOnlyColor().ToHex());

    // The second argument is the stick size, and the last one says whether the size defaults
    // change too. Sizes of 0.0 and -1.0 count as not given, so only the stick size of 0.3 ends up
    // defined.
    CmdDisplayStyleAtom styled(Atom::StyleStickSingle, 0.3, 0.0, -1.0, false);
    EXPECT_EQ(7, styled.GetStyle());
    // The bond-order setting is derived from the style: style 7 is the single form of the stick,
    // so the setting is defined and false.
    EXPECT_TRUE(styled.IsShowBondOrderDefined());
    EXPECT_FALSE(styled.GetShowBondOrder());
    EXPECT_TRUE(styled.IsStickSizeDefined());
    EXPECT_FALSE(styled.IsBallSizeDefined());
    EXPECT_FALSE(styled.IsCPKScaleDefined());
    EXPECT_FALSE(styled.GetSetSizeDefaults());
    // Style 4 has no single form, so this constructor leaves the bond-order setting undefined,
    // just as the factory does for the text "CPK".
    CmdDisplayStyleAtom cpk(Atom::StyleCPK, 0.0, 0.0, 0.0, true);
    EXPECT_FALSE(cpk.IsShowBondOrderDefined());

    CmdDisplayStyleAtom scheme(CmdDisplayStyleAtom::MoleculeColor);
    EXPECT_EQ("Molecule Color", scheme.GetSchemeName().str());

    // Minimum and maximum are passed in, so the automatic range is off and a run keeps -2 to 2.
    CmdDisplayStyleAtom mapped("Charge", CmdDisplayStyleAtom::BlueRed, 5, -2.0f, 2.0f, true);
    EXPECT_EQ("Charge", mapped.GetSchemeName().str());
    EXPECT_TRUE(mapped.IsColorMappingDefined());
    EXPECT_FALSE(mapped.GetAutoMinMax());
    EXPECT_EQ("Blue-Red", mapped.GetColorMapParameters().GetSpectrumName().str());

    // The position in this array is the numeric value of the ColorScheme enumerator, so the order
    // matters. Inserting or moving an enumerator means changing this list too.
    const char* names[] = {"Carbons Only", "Chirality", "Charge", "Element", "Group", "Isotropic Displacement",
                           "Molecule", "Parent Color", "Partial Charge", "Molecule Color", "Cell", "Chain", "Residue"};
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(names[i], CmdDisplayStyleAtom::GetColorSchemeName(CmdDisplayStyleAtom::ColorScheme(i)).str());
    // The value 13 lies just past the last scheme and must give an empty name instead of an error.
    EXPECT_EQ("", CmdDisplayStyleAtom::GetColorSchemeName(CmdDisplayStyleAtom::ColorScheme(13)).str());
}

TEST_F(AtomStyleTest, CopyAndAssignmentCarryTheAtomSettings)
{
    std::unique_ptr<CmdDisplayStyleAtom> source(CmdDisplayStyleAtom::Create("BallandStickSingle CPKScale 1.2"));
    // Changed away from what a new command holds, so that a copy which forgot one of these fields
    // would show its default and fail.
    source->SetCarbonsOnly(true);
    source->SetSetSizeDefaults(false);
    // Copy returns a pointer to the base class and the caller owns the result. The dynamic_cast
    // proves that the whole derived command was copied and not just its base part.
    std::unique_ptr<Command> copy(source->Copy());
    auto* atomCopy = dynamic_cast<CmdDisplayStyleAtom*>(copy.get());
    ASSERT_NE(nullptr, atomCopy);
    EXPECT_TRUE(atomCopy->IsKindOf(RUNTIME_CLASS(CmdDisplayStyleAtom)));
    EXPECT_EQ(8, atomCopy->GetStyle());
    EXPECT_FALSE(atomCopy->GetShowBondOrder());
    EXPECT_FLOAT_EQ(1.2f, atomCopy->GetCPKScale());
    EXPECT_TRUE(atomCopy->GetCarbonsOnly());
    EXPECT_FALSE(atomCopy->GetSetSizeDefaults());

    // Assignment is checked apart from Copy, because the target already exists with its own
    // default values, which must be overwritten.
    CmdDisplayStyleAtom assigned;
    assigned = *source;
    EXPECT_EQ(8, assigned.GetStyle());
    EXPECT_TRUE(assigned.IsCPKScaleDefined());
    EXPECT_TRUE(assigned.GetCarbonsOnly());
}

// ---------------------------------------------------------------- the road through the document

TEST_F(AtomStyleTest, BallAndStickStylesEveryAtomThroughTheDocument)
{
    // Two molecules and no selection, so the command has to reach the atoms of both.
    Fixtures::AddWater(doc_);
    Fixtures::AddEthanol(doc_);
    ASSERT_TRUE(ApplyText("BallandStick"));
    for (Atom* atom : Atoms()) EXPECT_EQ(Atom::StyleBallAndStick, atom->GetDisplayStyle()) << atom->GetLabel();
    // A run that only sets the style gives the hint 0x1. The tests that colour atoms expect 0x801,
    // so a change to either value affects what the host is told to update.
    EXPECT_EQ(0x1u, lastHint_);
    // Calling back() on an empty history would be undefined behaviour, so this has to be an
    // ASSERT.
    ASSERT_FALSE(doc_.GetHistory().empty());
    EXPECT_EQ("Display Style", doc_.GetHistory().back().name.str());
    EXPECT_TRUE(doc_.GetHistory().back().ok);
}

TEST_F(AtomStyleTest, ElementSchemeGivesEveryAtomItsElementColour)
{
    Fixtures::AddWater(doc_);
    Fixtures::AddEthanol(doc_);
    OrdCollection all;
    for (Atom* atom : Atoms()) all.Add(atom);
    // Paints everything magenta first. Without this the atoms might show their element colours
    // already, and the test would pass even if the command did nothing.
    CustomColorScheme(Common::Color::Magenta()).ApplyScheme(all, true);

    ASSERT_TRUE(ApplyText("ColorScheme Element"));
    EXPECT_EQ(0x801u, lastHint_);
    for (Atom* atom : Atoms()) {
        EXPECT_EQ(ElementColor(atom), atom->GetColor()) << atom->GetLabel();
        EXPECT_EQ("Element", atom->GetColorSchemeWrapper().GetColorSchemeName().str());
        EXPECT_TRUE(atom->IsColorSchemeA(ColorSchemeElement::classType));
        EXPECT_EQ(Atom::StyleLine, atom->GetDisplayStyle()) << "a scheme alone leaves the style";
    }
    EXPECT_EQ("#FF0D0DFF", Fixtures::FindAtom(doc_.GetTreeRoot(), "O")->GetColor().ToHex());
}

TEST_F(AtomStyleTest, ACustomColourSetAfterTheSchemeWins)
{
    Fixtures::AddEthanol(doc_);
    std::unique_ptr<CmdDisplayStyleAtom> cmd(CmdDisplayStyleAtom::Create("ColorScheme Element"));
    // The command now carries both a scheme and a fixed colour. The fixed colour must be what
    // remains, in the visible colour as well as in the scheme class stored on the atom.
    cmd->SetColor(Common::Color::Blue());
    ASSERT_TRUE(doc_.ApplyCommand(*cmd));
    for (Atom* atom : Atoms()) {
        EXPECT_EQ(Common::Color::Blue(), atom->GetColor());
        EXPECT_TRUE(atom->IsColorSchemeA(CustomColorScheme::classType));
    }
    EXPECT_EQ(0x801u, cmd->GetUpdateHint());

    // On carbons only, the other atoms take their element colours.
    std::unique_ptr<CmdDisplayStyleAtom> carbons(CmdDisplayStyleAtom::Create(""));
    carbons->SetColor(Common::Color::Yellow());
    carbons->SetCarbonsOnly(true);
    ASSERT_TRUE(doc_.ApplyCommand(*carbons));
    for (Atom* atom : Atoms())
        EXPECT_EQ(atom->GetElementType() == 6 ? Common::Color::Yellow() : ElementColor(atom), atom->GetColor())
            << atom->GetLabel();
}

// An unknown word is not an error: the command is suitable, runs and returns true. Only the state
// of the atoms shows that nothing happened.
TEST_F(AtomStyleTest, WordsThatMatchNothingChangeNothing)
{
    Fixtures::AddWater(doc_);
    const std::vector<Atom*> atoms = Atoms();
    std::vector<std::string> before;
    // Colour and style number are joined into one string per atom, so a single comparison later
    // covers both.
    for (Atom* atom : atoms) before.push_back(atom->GetColor().ToHex() + std::to_string(atom->GetDisplayStyle()));
    ASSERT_TRUE(ApplyText("Wireframe"));
    EXPECT_EQ(0x1u, lastHint_);
    for (size_t i = 0; i < atoms.size(); ++i)
        EXPECT_EQ(before[i], atoms[i]->GetColor().ToHex() + std::to_string(atoms[i]->GetDisplayStyle()));

    // An unknown scheme name colours nothing.
    ASSERT_TRUE(ApplyText("ColorScheme Bogus"));
    for (size_t i = 0; i < atoms.size(); ++i) {
        EXPECT_EQ(before[i], atoms[i]->GetColor().ToHex() + std::to_string(atoms[i]->GetDisplayStyle()));
        EXPECT_FALSE(atoms[i]->HasValidColorScheme());
    }
}

struct BondOrderCase {
    const char* label;
    // A plain function pointer, so the lambdas in the table cannot capture anything and must do
    // their work through the command passed to them.
    void (*setup)(CmdDisplayStyleAtom&);
    // The style number the atom has before the run, with the expected one after it in the next
    // field.
    int from;
    int to;
};

TEST_F(AtomStyleTest, StyleAndBondOrderRules)
{
    // A style given alone keeps the atom's own bond-order display: style 2 turns 6 into 7 but 1
    // into 2. A CPK atom counts as showing orders, so 4 becomes 2. A bond-order setting given
    // alone moves the atom to the twin of its present style, 1 to 6 or 9 to 10, and leaves 0, 4
    // and 5 as they are since they have no twin.
    const BondOrderCase cases[] = {
        {"style 2 on a hidden-order atom", [](CmdDisplayStyleAtom& c) { c.SetStyle(2); }, 6, 7},
        {"style 2 on a shown-order atom", [](CmdDisplayStyleAtom& c) { c.SetStyle(2); }, 1, 2},
        {"style 2 on a scaled single atom", [](CmdDisplayStyleAtom& c) { c.SetStyle(2); }, 10, 7},
        {"style 2 on a CPK atom", [](CmdDisplayStyleAtom& c) { c.SetStyle(2); }, 4, 2},
        {"hide alone, line", [](CmdDisplayStyleAtom& c) { c.SetShowBondOrder(false); }, 1, 6},
        {"hide alone, stick", [](CmdDisplayStyleAtom& c) { c.SetShowBondOrder(false); }, 2, 7},
        {"hide alone, ball and stick", [](CmdDisplayStyleAtom& c) { c.SetShowBondOrder(false); }, 3, 8},
        {"hide alone, scaled", [](CmdDisplayStyleAtom& c) { c.SetShowBondOrder(false); }, 9, 10},
        {"hide alone, CPK", [](CmdDisplayStyleAtom& c) { c.SetShowBondOrder(false); }, 4, 4},
        {"hide alone, off", [](CmdDisplayStyleAtom& c) { c.SetShowBondOrder(false); }, 0, 0},
        {"hide alone, polyhedron", [](CmdDisplayStyleAtom& c) { c.SetShowBondOrder(false); }, 5, 5},
        {"show alone", [](CmdDisplayStyleAtom& c) { c.SetShowBondOrder(true); }, 8, 3},
        {"show alone, scaled", [](CmdDisplayStyleAtom& c) { c.SetShowBondOrder(true); }, 10, 9},
        {"style 3 with orders hidden",
         [](CmdDisplayStyleAtom& c) {
             // With both given, the explicit setting decides and the atom's former state is
             // ignored: style 3 with orders hidden is style 8.
             c.SetStyle(3);
             c.SetShowBondOrder(false);
         },
         1, 8},
        {"factory ball and stick",
         [](CmdDisplayStyleAtom& c) {
             // The factory defines the bond-order setting along with the style, so 6 becomes 3.
             // SetStyle(3) alone would follow the rule of the first row and keep the orders
             // hidden.
             const std::unique_ptr<CmdDisplayStyleAtom> made(CmdDisplayStyleAtom::Create("BallandStick"));
             c = *made;
         },
         6, 3},
    };
    Molecule* water = Fixtures::AddWater(doc_);
    Atom* atom = Fixtures::FindAtom(water, "O");
    for (const BondOrderCase& c : cases) {
        // A new command for every row, since settings made by an earlier setup would otherwise
        // still be defined.
        CmdDisplayStyleAtom cmd;
        c.setup(cmd);
        // The same atom serves all rows, so its starting style is set again before each run.
        // Execute is called directly, without the suitability check and the document's
        // ApplyCommand.
        atom->SetDisplayStyle(c.from);
        ASSERT_TRUE(cmd.Execute(&doc_)) << c.label;
        EXPECT_EQ(c.to, atom->GetDisplayStyle()) << c.label;
        EXPECT_EQ(Styling::CheckAtomDisplayStyleShowBondOrder(c.to), atom->GetShowBondOrder());
    }
}

TEST_F(AtomStyleTest, SizesGoToTheAtomsAndByDefaultToNewAtoms)
{
    Molecule* water = Fixtures::AddWater(doc_);
    ASSERT_TRUE(ApplyText("CPKScale 1.5 BallSize 0.5 StickSize 0.2"));
    for (Atom* atom : Atoms()) {
        EXPECT_FLOAT_EQ(1.5f, atom->GetCPKScale());
        EXPECT_FLOAT_EQ(0.5f, atom->GetBallSize());
        EXPECT_FLOAT_EQ(0.2f, atom->GetStickRadius());
    }
    EXPECT_EQ(0x1u, lastHint_);
    // Created after the run, so the command never touched this atom. Its sizes can only come from
    // the static defaults that the command changed.
    const Atom3d* fresh = new Atom3d(water, 6);
    EXPECT_FLOAT_EQ(1.5f, fresh->GetCPKScale());
    EXPECT_FLOAT_EQ(0.5f, fresh->GetBallSize());
    EXPECT_FLOAT_EQ(0.2f, fresh->GetStickRadius());

    // The atoms take 0.4, while the default stays at the 0.2 left by the command before, which
    // shows that the last argument separates the two effects.
    CmdDisplayStyleAtom local(Atom::StyleStick, 0.4, 0.0, 0.0, false);
    ASSERT_TRUE(local.Execute(&doc_));
    EXPECT_FLOAT_EQ(0.4f, Atoms().front()->GetStickRadius());
    EXPECT_FLOAT_EQ(0.2f, Atom::GetStickRadiusDefault()) << "without setSizeDefaults the default stays";
}

TEST_F(AtomStyleTest, OnlyApplicableAtomsAreStyled)
{
    Molecule* water = Fixtures::AddWater(doc_);
    Molecule* ethanol = Fixtures::AddEthanol(doc_);
    // As soon as something is selected, only the atoms under the selection are styled. Selecting
    // the molecule is enough; its atoms need not be selected one by one.
    ethanol->Select(true);
    ASSERT_TRUE(ApplyText("CPK"));
    for (Atom* atom : Fixtures::AtomsOf(ethanol)) EXPECT_EQ(Atom::StyleCPK, atom->GetDisplayStyle());
    for (Atom* atom : Fixtures::AtomsOf(water)) EXPECT_EQ(Atom::StyleLine, atom->GetDisplayStyle());

    // Hidden molecules are left out.
    ethanol->UnSelect(true);
    ethanol->SetInvisible(true);
    ASSERT_TRUE(ApplyText("Stick"));
    for (Atom* atom : Fixtures::AtomsOf(ethanol)) EXPECT_EQ(Atom::StyleCPK, atom->GetDisplayStyle());
    for (Atom* atom : Fixtures::AtomsOf(water)) EXPECT_EQ(Atom::StyleStick, atom->GetDisplayStyle());
}

TEST_F(AtomStyleTest, RootObjectsLimitTheTargetsAndTheSuitability)
{
    Molecule* water = Fixtures::AddWater(doc_);
    Molecule* ethanol = Fixtures::AddEthanol(doc_);
    std::unique_ptr<CmdDisplayStyleAtom> cmd(CmdDisplayStyleAtom::Create("Stick"));
    OrdCollection roots;
    roots.Add(water);
    roots.Add(Fixtures::FindAtom(ethanol, "O"));
    cmd->SetRootObjects(roots);

    OrdCollection targets;
    // Three atoms of water plus the ethanol oxygen make four. A root that is an atom counts
    // itself, and the rest of its molecule is not drawn in.
    EXPECT_EQ(4, cmd->GetApplicableObjectsFromRootObjects(doc_.GetTreeRoot(), targets));
    ASSERT_TRUE(cmd->IsSuitable(&doc_));
    ASSERT_TRUE(doc_.ApplyCommand(*cmd));
    for (Atom* atom : Fixtures::AtomsOf(water)) EXPECT_EQ(Atom::StyleStick, atom->GetDisplayStyle());
    EXPECT_EQ(Atom::StyleStick, Fixtures::FindAtom(ethanol, "O")->GetDisplayStyle()) << "a root atom is its own subtree";
    EXPECT_EQ(Atom::StyleLine, Fixtures::FindAtom(ethanol, "C1")->GetDisplayStyle());

    water->SetInvisible(true);
    Fixtures::FindAtom(ethanol, "O")->SetInvisible(false);
    EXPECT_FALSE(cmd->IsSuitable(&doc_)) << "every atom under the roots is hidden";

    // The command was given these objects as roots and outlives them. It must notice that they are
    // gone and find no targets.
    delete water;
    delete ethanol;
    EXPECT_FALSE(cmd->IsSuitable(&doc_));
    // The collection still holds pointers to the atoms just deleted, so it is emptied before it is
    // used again.
    targets.RemoveAll();
    EXPECT_EQ(0, cmd->GetApplicableObjectsFromRootObjects(doc_.GetTreeRoot(), targets));
    // A run without targets still returns true; it is IsSuitable that reports there is nothing to
    // do. Execute returns false for a document without a tree root, as the next test shows.
    EXPECT_TRUE(cmd->Execute(&doc_));
}

TEST_F(AtomStyleTest, SuitabilityNeedsApplicableAtomsAndATreeRoot)
{
    std::unique_ptr<CmdDisplayStyleAtom> cmd(CmdDisplayStyleAtom::Create("Line"));
    EXPECT_FALSE(cmd->IsSuitable(&doc_)) << "no atoms";
    EXPECT_FALSE(cmd->IsSuitable(nullptr));
    // This document has no tree root at all, unlike doc_, which has a root but no atoms yet. Both
    // are unsuitable, but only this one makes Execute fail.
    ChemDoc bare{ChemDoc::NoRoot()};
    EXPECT_FALSE(cmd->IsSuitable(&bare));
    EXPECT_FALSE(cmd->Execute(&bare));
    EXPECT_FALSE(cmd->Do(nullptr));

    Molecule* water = Fixtures::AddWater(doc_);
    EXPECT_TRUE(cmd->IsSuitable(&doc_));
    // Only the molecule is marked hidden, not its atoms, so suitability has to take an atom's
    // parents into account.
    water->SetInvisible(true);
    EXPECT_FALSE(cmd->IsSuitable(&doc_)) << "the only atoms lie in a hidden molecule";
}

// ---------------------------------------------------------------- schemes and properties

TEST_F(AtomStyleTest, ANumericPropertyIsMappedOverItsRange)
{
    Molecule* ethanol = Fixtures::AddEthanol(doc_);
    Fixtures::FindAtom(ethanol, "C1")->SetProperty("Charge", -1.0);
    // Stored as an integer while the others are floating point, so the search for the range meets
    // both kinds of number in one property.
    Fixtures::FindAtom(ethanol, "C2")->SetProperty("Charge", 0L);
    Fixtures::FindAtom(ethanol, "O")->SetProperty("Charge", 3.0);
    // Neither Min nor Max is given, so the run takes the range from the atoms, -1 to 3 here, and
    // writes it into the command's own colour map, where the checks below read it.
    std::unique_ptr<CmdDisplayStyleAtom> cmd(CmdDisplayStyleAtom::Create("ColorScheme Charge"));
    ASSERT_TRUE(doc_.ApplyCommand(*cmd));
    EXPECT_EQ(0x801u, cmd->GetUpdateHint());
    EXPECT_FLOAT_EQ(-1.0f, cmd->GetColorMapParameters().GetMin());
    EXPECT_FLOAT_EQ(3.0f, cmd->GetColorMapParameters().GetMax());
    EXPECT_EQ(Common::Color::Blue(), Fixtures::FindAtom(ethanol, "C1")->GetColor());
    EXPECT_EQ(Common::Color::Red(), Fixtures::FindAtom(ethanol, "O")->GetColor());
    // An atom without a value still receives the colour map scheme and only its colour is the
    // neutral grey, so all atoms report the same scheme name afterwards.
    const Atom* h = Fixtures::FindAtom(ethanol, "H1");
    EXPECT_EQ("#808080FF", h->GetColor().ToHex()) << "an atom without the property is grey";
    EXPECT_TRUE(h->IsColorSchemeA(ColorMapColorScheme::classType));
    EXPECT_EQ("Charge", h->GetColorSchemeWrapper().GetColorSchemeName().str());
}

TEST_F(AtomStyleTest, APropertyNamedInAnotherCaseIsMappedByItsOwnName)
{
    Molecule* ethanol = Fixtures::AddEthanol(doc_);
    Fixtures::FindAtom(ethanol, "C1")->SetProperty("Charge", -1.0);
    Fixtures::FindAtom(ethanol, "O")->SetProperty("Charge", 1.0);
    // The property is found without regard to case, but the atoms get its stored spelling as their
    // scheme name. The command itself is not altered.
    std::unique_ptr<CmdDisplayStyleAtom> cmd(CmdDisplayStyleAtom::Create("ColorScheme cHARGE"));
    ASSERT_TRUE(doc_.ApplyCommand(*cmd));
    EXPECT_EQ(Common::Color::Blue(), Fixtures::FindAtom(ethanol, "C1")->GetColor());
    EXPECT_EQ(Common::Color::Red(), Fixtures::FindAtom(ethanol, "O")->GetColor());
    EXPECT_EQ("Charge", Fixtures::FindAtom(ethanol, "O")->GetColorSchemeWrapper().GetColorSchemeName().str());
    EXPECT_EQ("cHARGE", cmd->GetSchemeName().str()) << "the command keeps the name it was given";
}

TEST_F(AtomStyleTest, BuiltInNamesComeBeforeProperties)
{
    Fixtures::AddWater(doc_);
    // A numeric property with the name of a scheme, which a lookup that tried properties first
    // would map to colours.
    for (Atom* atom : Atoms()) atom->SetProperty("Element", 5.0);
    ASSERT_TRUE(ApplyText("ColorScheme Element"));
    for (Atom* atom : Atoms()) {
        EXPECT_EQ(ElementColor(atom), atom->GetColor());
        EXPECT_TRUE(atom->IsColorSchemeA(ColorSchemeElement::classType));
    }
    // Without such a property "Charge" is the named scheme: formal charges, neutral white.
    Fixtures::FindAtom(doc_.GetTreeRoot(), "O")->SetFormalCharge(-1);
    // Here no atom has a property "Charge", so the name leads to the scheme based on formal
    // charge. With such a property the same text gives a colour map instead, as in the tests
    // above; "Element" in contrast wins over a property.
    ASSERT_TRUE(ApplyText("ColorScheme Charge"));
    EXPECT_EQ(Common::Color::Red(), Fixtures::FindAtom(doc_.GetTreeRoot(), "O")->GetColor());
    EXPECT_EQ(Common::Color::White(), Fixtures::FindAtom(doc_.GetTreeRoot(), "H1")->GetColor());
    EXPECT_TRUE(Fixtures::FindAtom(doc_.GetTreeRoot(), "O")->IsColorSchemeA(ColorSchemeNamed::classType));
}

TEST_F(AtomStyleTest, MoleculeSchemesStartAgainAtTheFirstColour)
{
    Molecule* water = Fixtures::AddWater(doc_);
    Molecule* ethanol = Fixtures::AddEthanol(doc_);
    // The second run is the real check: if the colour table went on from where the first one
    // stopped, water would no longer get palette entry 0.
    for (int run = 0; run < 2; ++run) {
        ASSERT_TRUE(ApplyText("ColorScheme Molecule"));
        for (Atom* atom : Fixtures::AtomsOf(water)) EXPECT_EQ(ColorByIndexTables::GetPaletteColor(0), atom->GetColor());
        for (Atom* atom : Fixtures::AtomsOf(ethanol))
            EXPECT_EQ(ColorByIndexTables::GetPaletteColor(1), atom->GetColor());
    }
    // Carbons only: water has no carbon, so ethanol's carbons take the first colour.
    ASSERT_TRUE(ApplyText("ColorScheme \"Carbons Only\""));
    EXPECT_EQ(ColorByIndexTables::GetPaletteColor(0), Fixtures::FindAtom(ethanol, "C1")->GetColor());
    EXPECT_EQ(ElementColor(Fixtures::FindAtom(ethanol, "O")), Fixtures::FindAtom(ethanol, "O")->GetColor());
    EXPECT_GT(ColorByIndexTables::GetInstance(doc_.GetTreeRoot(), false)->GetWriteLockCount(), 0);
}

TEST_F(AtomStyleTest, KindSchemesResetTheirOwnTable)
{
    Molecule* peptide = Fixtures::AddTripeptide(doc_);
    ColorByIndexTables* tables = ColorByIndexTables::GetInstance(doc_.GetTreeRoot(), true);
    // Takes up the first place in the table before the command runs. Without a reset the first
    // residue would get palette colour 1, and the table would end with four entries instead of
    // three.
    tables->GetColor("AminoAcid", "stale key");
    ASSERT_TRUE(ApplyText("ColorScheme AminoAcid"));
    // Atoms named "N" occur in more than one residue, so each is looked up under its own residue
    // and not from the peptide as a whole.
    const Atom* alaN = Fixtures::FindAtom(peptide->GetChild(0)->GetChild(0), "N");
    const Atom* glyN = Fixtures::FindAtom(peptide->GetChild(0)->GetChild(1), "N");
    EXPECT_EQ(ColorByIndexTables::GetPaletteColor(0), alaN->GetColor());
    EXPECT_EQ(ColorByIndexTables::GetPaletteColor(1), glyN->GetColor());
    EXPECT_EQ(3, tables->GetSize("AminoAcid"));
}

TEST_F(AtomStyleTest, PartialChargeUsesTheCommandsColourMap)
{
    Molecule* ethanol = Fixtures::AddEthanol(doc_);
    Fixtures::FindAtom(ethanol, "O")->SetPartialCharge(-0.8);
    Fixtures::FindAtom(ethanol, "H6")->SetPartialCharge(0.8);
    // Red-Blue puts red at the low end, the reverse of the default map in the charge test, so -0.8
    // must give red and 0.8 blue. This proves that the command's own spectrum is used.
    ASSERT_TRUE(ApplyText("ColorScheme \"Partial Charge\" Spectrum Red-Blue Min -0.8 Max 0.8"));
    EXPECT_EQ(Common::Color::Red(), Fixtures::FindAtom(ethanol, "O")->GetColor());
    EXPECT_EQ(Common::Color::Blue(), Fixtures::FindAtom(ethanol, "H6")->GetColor());
    EXPECT_TRUE(Fixtures::FindAtom(ethanol, "O")->IsColorSchemeA(ColorSchemePartialCharge::classType));
    // The check also accepts a base class of the scheme, so code can ask for any colour map scheme
    // without knowing the exact kind.
    EXPECT_TRUE(Fixtures::FindAtom(ethanol, "O")->IsColorSchemeA(ColorMapColorSchemeBase::classType));
}

// ---------------------------------------------------------------- initial values

TEST_F(AtomStyleTest, InitialValuesShowWhatEveryAtomShares)
{
    Molecule* ethanol = Fixtures::AddEthanol(doc_);
    const std::vector<Atom*> atoms = Fixtures::AtomsOf(ethanol);
    for (Atom* atom : atoms) {
        atom->SetDisplayStyle(Atom::StyleBallAndStickSingle);
        atom->SetCPKScale(1.0f);
        atom->SetBallSize(0.4f);
    }
    // Sizes are compared with a small tolerance. A difference of 0.005 still counts as one common
    // value, while the 0.02 between the ball sizes on the next line does not.
    atoms[1]->SetCPKScale(1.005f);
    atoms[2]->SetBallSize(0.42f);
    ASSERT_TRUE(ApplyText("ColorScheme Element"));

    CmdDisplayStyleAtom cmd;
    // Works in the opposite direction to a run: it reads the atoms under the root and fills the
    // command with what they have in common, leaving the rest undefined.
    cmd.SetInitialValues(doc_.GetTreeRoot());
    EXPECT_EQ(int(atoms.size()), cmd.GetObjectCount());
    EXPECT_TRUE(cmd.IsStyleDefined());
    EXPECT_EQ(Atom::StyleBallAndStickSingle, cmd.GetStyle());
    EXPECT_TRUE(cmd.IsShowBondOrderDefined());
    EXPECT_FALSE(cmd.GetShowBondOrder());
    EXPECT_TRUE(cmd.IsCPKScaleDefined()) << "1.000 and 1.005 count as one value";
    EXPECT_FLOAT_EQ(1.0f, cmd.GetCPKScale());
    EXPECT_FALSE(cmd.IsBallSizeDefined()) << "0.40 and 0.42 do not";
    EXPECT_TRUE(cmd.IsSchemeDefined());
    EXPECT_EQ("Element", cmd.GetSchemeName().str());
    EXPECT_FALSE(cmd.IsColorDefined()) << "carbon, oxygen and hydrogen colours differ";
    // Carbon atoms are compared among themselves, so their colour can be common even though the
    // colour of all atoms is not.
    EXPECT_TRUE(cmd.IsCarbonsOnlyColorDefined());
    EXPECT_EQ(ElementColor(atoms[0]), cmd.GetCarbonsOnlyColor());
    bool listsElement = false;
    for (const CString& name : cmd.GetSchemeList()) listsElement = listsElement || name == "Element";
    EXPECT_TRUE(listsElement);

    // Mixed bond-order display: the style is common, the display is not.
    atoms[0]->SetDisplayStyle(Atom::StyleBallAndStick);
    CmdDisplayStyleAtom mixed;
    mixed.SetInitialValues(doc_.GetTreeRoot());
    EXPECT_EQ(Atom::StyleBallAndStick, mixed.GetStyle());
    EXPECT_FALSE(mixed.IsShowBondOrderDefined());
}

TEST_F(AtomStyleTest, InitialValuesOfACommonCustomColourOrColourMap)
{
    Fixtures::AddWater(doc_);
    std::unique_ptr<CmdDisplayStyleAtom> custom(CmdDisplayStyleAtom::Create(""));
    custom->SetColor(Common::Color::Orange());
    ASSERT_TRUE(doc_.ApplyCommand(*custom));
    CmdDisplayStyleAtom read;
    read.SetInitialValues(doc_.GetTreeRoot());
    // A colour set without any scheme is read back under the scheme name "Custom", together with
    // the colour itself.
    EXPECT_EQ("Custom", read.GetSchemeName().str());
    EXPECT_TRUE(read.IsCustomColorDefined());
    EXPECT_EQ(Common::Color::Orange(), read.GetColor());

    // The earlier command object is gone, so the 6 bands read below must come from the scheme
    // stored on the atoms.
    ASSERT_TRUE(ApplyText("ColorScheme \"Partial Charge\" Spectrum Red-Blue Min -1 Max 1 Bands 6"));
    CmdDisplayStyleAtom mapped;
    mapped.SetInitialValues(doc_.GetTreeRoot());
    EXPECT_EQ("Partial Charge", mapped.GetSchemeName().str());
    EXPECT_TRUE(mapped.IsColorMappingDefined());
    EXPECT_EQ(6, mapped.GetColorMapParameters().GetBands());

    ChemDoc empty;
    CmdDisplayStyleAtom none;
    none.SetInitialValues(empty.GetTreeRoot());
    EXPECT_FALSE(none.IsStyleDefined());
    EXPECT_FALSE(none.IsSchemeDefined());
    // There is nothing to check after this; the call only has to return when given no root.
    none.SetInitialValues(nullptr);
}

TEST_F(AtomStyleTest, InitialSizesDifferingByMoreThanTheToleranceStayUndefined)
{
    Molecule* water = Fixtures::AddWater(doc_);
    Fixtures::FindAtom(water, "O")->SetCPKScale(1.0f);
    // The odd value belongs to one atom while the other two agree, so comparing just those two
    // would miss it.
    Fixtures::FindAtom(water, "H1")->SetCPKScale(1.02f);
    Fixtures::FindAtom(water, "H2")->SetCPKScale(1.0f);
    CmdDisplayStyleAtom cmd;
    cmd.SetInitialValues(doc_.GetTreeRoot());
    EXPECT_FALSE(cmd.IsCPKScaleDefined());
}

// ---------------------------------------------------------------- Styling

TEST(Styling, BondOrderTwins)
{
    struct Twin {
        // The style after forcing bond orders to show and after forcing them to be hidden. Styles
        // 0, 4 and 5 have no twin and map to themselves, and numbers outside the known range, -1
        // and 11, pass through unchanged and count as showing orders.
        int style, shown, hidden;
        bool showsOrders;
    } twins[] = {{0, 0, 0, true},  {1, 1, 6, true},  {2, 2, 7, true},   {3, 3, 8, true},  {4, 4, 4, true},
                 {5, 5, 5, true},  {6, 1, 6, false}, {7, 2, 7, false},  {8, 3, 8, false}, {9, 9, 10, true},
                 {10, 9, 10, false}, {-1, -1, -1, true}, {11, 11, 11, true}};
    for (const Twin& t : twins) {
        EXPECT_EQ(t.shown, Styling::FixAtomDisplayStyleShowBondOrder(t.style)) << t.style;
        EXPECT_EQ(t.hidden, Styling::FixAtomDisplayStyleHideBondOrder(t.style)) << t.style;
        EXPECT_EQ(t.showsOrders, Styling::CheckAtomDisplayStyleShowBondOrder(t.style)) << t.style;
        // The static methods of the command must agree with the Styling helpers for every number
        // in the table.
        EXPECT_EQ(t.shown, CmdDisplayStyleAtom::FixShowBondOrder(t.style));
        EXPECT_EQ(t.hidden, CmdDisplayStyleAtom::FixHideBondOrder(t.style));
        EXPECT_EQ(t.showsOrders, CmdDisplayStyleAtom::CheckShowBondOrder(t.style));
    }
}

TEST(Styling, CommonValuesOfACollection)
{
    ChemDoc doc;
    Molecule* water = Fixtures::AddWater(doc);
    Atom* o = Fixtures::FindAtom(water, "O");
    Atom* h1 = Fixtures::FindAtom(water, "H1");
    OrdCollection atoms, mixed, empty;
    atoms.Add(o);
    atoms.Add(h1);
    // An atom together with its molecule: the general style check accepts the pair, but the checks
    // for atoms must refuse it.
    mixed.Add(o);
    mixed.Add(water);
    o->SetDisplayStyle(Atom::StyleStick);
    h1->SetDisplayStyle(Atom::StyleStickSingle);
    water->SetDisplayStyle(Atom::StyleStick);

    int style = -1;
    // Styles 2 and 7 differ for the general check, which fails and sets the output to 0,
    // overwriting the -1. The atom check that follows treats them as twins and answers 2.
    EXPECT_FALSE(Styling::IsStyleDefined(atoms, style));
    EXPECT_EQ(0, style);
    EXPECT_TRUE(Styling::IsAtomStyleDefined(atoms, style));
    EXPECT_EQ(Atom::StyleStick, style);
    EXPECT_TRUE(Styling::IsStyleDefined(mixed, style));
    EXPECT_EQ(Atom::StyleStick, style);
    EXPECT_FALSE(Styling::IsAtomStyleDefined(mixed, style)) << "a molecule is no atom";
    EXPECT_FALSE(Styling::IsStyleDefined(empty, style));

    float value = -1.0f;
    o->SetBallSize(0.5f);
    h1->SetBallSize(0.5f);
    EXPECT_TRUE(Styling::IsAtomBallSizeDefined(atoms, value));
    EXPECT_FLOAT_EQ(0.5f, value);
    // A difference of 0.0001 is already too much for this helper, unlike SetInitialValues with its
    // tolerance. The two must not be swapped for each other.
    h1->SetBallSize(0.5001f);
    EXPECT_FALSE(Styling::IsAtomBallSizeDefined(atoms, value)) << "sizes must be exactly equal";
    // On failure the output is reset to zero, so the 0.5 from the successful call before does not
    // linger.
    EXPECT_FLOAT_EQ(0.0f, value);
    o->SetCPKScale(1.2f);
    h1->SetCPKScale(1.2f);
    EXPECT_TRUE(Styling::IsAtomCPKScaleDefined(atoms, value));
    EXPECT_FLOAT_EQ(1.2f, value);
    EXPECT_FALSE(Styling::IsAtomCPKScaleDefined(mixed, value));
    o->SetStickRadius(0.1f);
    h1->SetStickRadius(0.2f);
    EXPECT_FALSE(Styling::IsAtomStickRadiusDefined(atoms, value));
    EXPECT_FALSE(Styling::IsAtomStickRadiusDefined(empty, value));
}

TEST(Styling, CommonWireMeshOfSolidSurfaces)
{
    ChemDoc doc;
    Molecule* water = Fixtures::AddWater(doc);
    OrdCollection atoms;
    for (Atom* a : Fixtures::AtomsOf(water)) atoms.Add(a);
    auto* first = new SolidSurface(water, atoms);
    auto* second = new SolidSurface(water, atoms);
    OrdCollection surfaces, withAtom;
    surfaces.Add(first);
    surfaces.Add(second);
    withAtom.Add(first);
    withAtom.Add(atoms.GetAt(0));
    first->SetDisplayAsWireMesh(true);
    second->SetDisplayAsWireMesh(true);
    // Starts as false, so the true expected below can only have been written by the call.
    bool flag = false;
    EXPECT_TRUE(Styling::IsSurfaceDisplayAsWireMeshDefined(surfaces, flag));
    EXPECT_TRUE(flag);
    // With the surfaces now disagreeing, the helper must fail and also set the flag back to false,
    // which still holds true from the call before.
    second->SetDisplayAsWireMesh(false);
    EXPECT_FALSE(Styling::IsSurfaceDisplayAsWireMeshDefined(surfaces, flag));
    EXPECT_FALSE(flag);
    EXPECT_FALSE(Styling::IsSurfaceDisplayAsWireMeshDefined(withAtom, flag)) << "an atom is no surface";
}

} // namespace
