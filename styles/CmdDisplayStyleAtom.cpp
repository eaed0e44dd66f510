/*
 * Changes the drawing style, sizes, bond-order display and colours of atoms, and reads the same
 * values back from a model. A command holds optional values, filled by a constructor, by the text
 * factory or by SetInitialValues, which keeps only what the atoms have in common. Execute gathers
 * the target atoms, colours them, then writes style and sizes; a value left undefined leaves that
 * property of the atoms as it was. Style and bond-order display are held apart but end up in one
 * style number per atom, so the two are split when read and joined again when written.
 */
#include "styles/CmdDisplayStyleAtom.h"

#include <climits>
#include <cmath>

#include "coloring/ColorByIndex.h"
#include "coloring/ColorSchemeNames.h"
#include "framework/detail/SharedValue.h"
#include "framework/detail/CommandSupport.h"
#include "framework/detail/TextReader.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/molecules/AtomStyles.h"
#include "platform/model/presentation/ColorSchemes.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/core/TreeRoot.h"
#include "styles/Styling.h"

using Veltrane::Atom;
using Veltrane::OrdCollection;

namespace Veltrane_Commands {

using detail::Descendants;
using detail::ModelCast;

IMPLEMENT_DYNAMIC(CmdDisplayStyleAtom, CmdDisplayStyle)

namespace {

// Start value of the carbons-only colour, replaced by SetInitialValues when all carbons share a
// colour. Painting does not read it: ApplyColor gives the carbons GetColor().
const Common::Color kDefaultCarbonsColor = Common::Color::FromBytes(0, 255, 0, 255);
// Sizes that differ by no more than this count as one value for a dialog.
const float kSizeTolerance = 0.01f;

// Both ends are inside the range. A NaN fails both comparisons and is refused.
bool InLimits(double value, double min, double max) { return value >= min && value <= max; }

bool Is(const CString& name, const char* text) { return name.CompareNoCase(text) == 0; }

} // namespace

// ---------------------------------------------------------------- construction

CmdDisplayStyleAtom::CmdDisplayStyleAtom() : carbonsOnlyColor_(kDefaultCarbonsColor)
{
    SetDefaultColorSchemeName(Coloring::GetAtomColorSchemeName(Element));
}

CmdDisplayStyleAtom::CmdDisplayStyleAtom(const CString& scheme, SpectrumType spectrum, int bands, float min,
                                         float max, bool clip)
    : CmdDisplayStyle(spectrum, bands, min, max, clip), carbonsOnlyColor_(kDefaultCarbonsColor)
{
    SetSchemeName(scheme);
}

CmdDisplayStyleAtom::CmdDisplayStyleAtom(Atom::DisplayStyle style, double stickSize, double ballSize,
                                         double cpkScale, bool setSizeDefaults)
    : carbonsOnlyColor_(kDefaultCarbonsColor), setSizeDefaults_(setSizeDefaults)
{
    SetStyle(style);
    // Must agree with the style just set, because ApplyStyleAndSizes lets a defined bond-order
    // display choose the final twin of the style.
    SetBondOrderOfStyle(style);
    // Zero or less means "not given": the size stays undefined and the atoms keep their own. The
    // upper and lower limits are not checked here.
    if (stickSize > 0.0) SetStickSize(float(stickSize));
    if (ballSize > 0.0) SetBallSize(float(ballSize));
    if (cpkScale > 0.0) SetCPKScale(float(cpkScale));
}

CmdDisplayStyleAtom::CmdDisplayStyleAtom(ColorScheme scheme) : carbonsOnlyColor_(kDefaultCarbonsColor)
{
    SetSchemeName(GetColorSchemeName(scheme));
}

CmdDisplayStyleAtom::CmdDisplayStyleAtom(const CmdDisplayStyleAtom& other) = default;

CmdDisplayStyleAtom::~CmdDisplayStyleAtom() = default;

CmdDisplayStyleAtom& CmdDisplayStyleAtom::operator=(const CmdDisplayStyleAtom& other) = default;

Veltrane::Command* CmdDisplayStyleAtom::Copy() const { return new CmdDisplayStyleAtom(*this); }

// ---------------------------------------------------------------- text factory

CmdDisplayStyleAtom* CmdDisplayStyleAtom::Create(const char* text)
{
    // The text is read twice: ParseParameters takes the style word or scheme clause, then the loop
    // below goes over the whole text again for the three size words.
    Parameters p;
    ParseParameters(text, p);  // a malformed clause keeps what was read before it
    CString word = p.styleDefined ? p.style : CString();
    // With a scheme clause, the look-up below runs on this word and not on a style word that was
    // also read.
    if (p.schemeDefined) word = "ColorScheme";

    auto* command = new CmdDisplayStyleAtom();
    detail::TextReader reader(text);
    CString token;
    while (reader.QuotedWord(token, "\"", true)) {
        const bool cpk = Is(token, "CPKScale"), ball = Is(token, "BallSize"), stick = Is(token, "StickSize");
        if (!cpk && !ball && !stick) continue;
        double read = 0.0;
        if (!reader.Real(read)) {
            reader.QuotedWord(token, "\"", true);  // a value that is no number is passed over
            continue;
        }
        // The check is made on the float widened to double. The text 0.1 becomes about
        // 0.1000000015, which still passes the lower limit of 0.1. A value outside the limits
        // leaves that size undefined.
        const float value = float(read);
        if (cpk && ValidateCPKScale(value)) command->SetCPKScale(value);
        if (ball && ValidateBallSize(value)) command->SetBallSize(value);
        if (stick && ValidateStickSize(value)) command->SetStickSize(value);
    }

    if (const Veltrane::AtomStyleEntry* entry = Veltrane::AtomStyles::FindWord(word)) {
        command->SetStyle(entry->style);
        command->SetBondOrderOfStyle(entry->style);
    } else if (p.schemeDefined) {
        command->ApplySchemeClause(p);
    }
    return command;
}

void CmdDisplayStyleAtom::SetBondOrderOfStyle(int style)
{
    // A style without a twin leaves the bond-order display undefined, so ApplyStyleAndSizes falls
    // back on what each atom shows at the time.
    if (Veltrane::AtomStyles::HasBondOrderTwin(style)) SetShowBondOrder(Veltrane::AtomStyles::ShowsBondOrder(style));
}

// ---------------------------------------------------------------- suitability and targets

bool CmdDisplayStyleAtom::IsSuitable(const Veltrane::ChemDoc* doc) const
{
    const Veltrane::TreeRoot* root = detail::RootOf(doc);
    if (!root) return false;
    // Root objects take the place of the selection. One visible atom beneath them is enough here,
    // though Execute then styles the hidden atoms under them too.
    if (HasRootObjects()) return HasApplicableObjectsFromRootObjects(root);
    return root->CheckTypeApplicable(Atom::classType, 1, INT_MAX, 0);
}

int CmdDisplayStyleAtom::GetApplicableObjectsFromRootObjects(Veltrane::TreeRoot* root, OrdCollection& out) const
{
    OrdCollection roots;
    const int found = GetRootObjects(root, roots);
    // With no root object found, the output collection is left untouched.
    if (found == 0) return found;
    // One root object may lie beneath another, so the atoms pass through a set first; added
    // straight to the output, such atoms would appear twice.
    Veltrane::SetCollection atoms(47, 50);
    for (Veltrane::Object* top : roots) {
        if (ModelCast<Atom>(top)) atoms.Add(top);
        for (Atom* atom : Descendants<Atom>(ModelCast<Veltrane::TreeNode>(top))) atoms.Add(atom);
    }
    out.Add(atoms);
    // Counts everything in the collection, including what the caller had put there before.
    return out.GetSize();
}

bool CmdDisplayStyleAtom::HasApplicableObjectsFromRootObjects(const Veltrane::TreeRoot* root) const
{
    OrdCollection roots;
    if (GetRootObjects(root, roots) == 0) return false;
    for (Veltrane::Object* top : roots) {
        // A root object can itself be an atom, so it is tested apart from its descendants. The
        // search stops at the first visible atom.
        if (Atom* atom = ModelCast<Atom>(top); atom && atom->IsVisible()) return true;
        for (const Atom* atom : Descendants<Atom>(ModelCast<Veltrane::TreeNode>(top)))
            if (atom->IsVisible()) return true;
    }
    return false;
}

// ---------------------------------------------------------------- running

bool CmdDisplayStyleAtom::Execute(Veltrane::ChemDoc* doc)
{
    Veltrane::TreeRoot* root = detail::RootOf(doc);
    if (!root) return false;
    // The sizes also become the defaults of Atom3d, shared by the whole program, even when no atom
    // is targeted. The flag starts as true, so a command that should touch only its targets has to
    // switch it off.
    if (setSizeDefaults_) {
        if (cpkScale_.IsDefined()) Veltrane::Atom3d::SetCPKScaleDefault(cpkScale_.Get());
        if (ballSize_.IsDefined()) Veltrane::Atom3d::SetBallSizeDefault(ballSize_.Get());
        if (stickSize_.IsDefined()) Veltrane::Atom3d::SetStickRadiusDefault(stickSize_.Get());
    }
    OrdCollection targets;
    if (HasRootObjects()) GetApplicableObjectsFromRootObjects(root, targets);
    else root->GetApplicableObjects(targets, Atom::classType, false);
    ApplyColor(root, targets);
    ApplyStyleAndSizes(targets);
    return true;
}

void CmdDisplayStyleAtom::ApplyColor(Veltrane::TreeRoot* root, const OrdCollection& targets)
{
    // A defined custom colour wins: the scheme name is then not looked at.
    if (IsColorDefined()) {
        const Common::Color color = GetColor();
        if (carbonsOnly_) Veltrane::CustomCarbonsColorScheme(color).ApplyScheme(targets, true);
        else Veltrane::CustomColorScheme(color).ApplyScheme(targets, true);
        UpdateUpdateHint(HintColors, false);
        return;
    }
    if (!IsSchemeDefined()) return;
    if (ApplyNamedScheme(root, targets)) UpdateUpdateHint(HintColors, false);
}

// Applies the scheme the name asks for; the built-in names come before the properties.
bool CmdDisplayStyleAtom::ApplyNamedScheme(Veltrane::TreeRoot* root, const OrdCollection& targets)
{
    const CString name = GetSchemeName();
    const Veltrane::ColorMapParameters parameters = GetColorMapParameters();
    // Every path below ends in this helper, so the method returns true for any name, an unknown
    // one included, and ApplyColor then always flags the colours as changed.
    auto apply = [&](Veltrane::ColorScheme&& scheme) {
        scheme.ApplyScheme(targets, true);
        return true;
    };
    if (Is(name, "Element")) return apply(Veltrane::ColorSchemeElement());
    if (Is(name, "Parent Color")) return apply(Veltrane::ColorSchemeParentColor());
    if (Is(name, "Molecule Color")) return apply(Veltrane::ColorSchemeMoleculeColor());
    if (Is(name, "Chirality")) return apply(Veltrane::ColorSchemeChirality());
    if (Is(name, "Partial Charge")) return apply(Veltrane::ColorSchemePartialCharge(parameters));
    if (Is(name, "Isotropic Displacement")) return apply(Veltrane::ColorSchemeIsotropicDisplacement(parameters));
    if (Is(name, "Molecule")) {
        Coloring::ResetColorByIndex(root);
        return apply(Veltrane::ColorSchemeMolecule());
    }
    if (Is(name, "Carbons Only")) {
        Coloring::ResetColorByIndex(root);
        return apply(Veltrane::ColorSchemeCarbonsOnly());
    }

    // Built from the atoms of this run, since the command may have been filled from other atoms or
    // from text.
    MakeColorMappablePropertiesList(targets, Veltrane::ClassTypeArray{Veltrane::Molecule::classType});
    // The name matches without regard to case; the property is read by its own spelling, which
    // the model's look-up needs.
    for (const CString& property : GetColorMappablePropertyNames()) {
        if (!Is(property, name)) continue;
        // The range has to be computed before the parameters are fetched. That is why they are
        // read again in the next line: the copy taken at the top of the method still holds the old
        // minimum and maximum.
        if (GetAutoMinMax()) CalculateMinMaxColorMappingValues(targets, property);
        return apply(Veltrane::ColorMapColorScheme(property, GetColorMapParameters()));
    }

    for (const char* kind : {Coloring::AminoAcidSchemeName, Coloring::AminoAcidChainSchemeName,
                             Coloring::NucleotideSchemeName, Coloring::NucleicAcidChainSchemeName})
        if (Is(name, kind)) {
            Coloring::ResetColorByIndex(root, kind);
            return apply(Veltrane::ColorSchemeNamed(name));
        }
    Coloring::ResetColorByIndex(root);
    return apply(Veltrane::ColorSchemeNamed(name));
}

void CmdDisplayStyleAtom::ApplyStyleAndSizes(const OrdCollection& targets) const
{
    const bool styleDefined = IsStyleDefined();
    // A command that only colours stops here without visiting an atom.
    if (!styleDefined && !showBondOrder_.IsDefined() && !cpkScale_.IsDefined() && !ballSize_.IsDefined() &&
        !stickSize_.IsDefined())
        return;
    const int style = int(GetStyle());
    // Each atom is read before it is written, so the next ones are fetched ahead.
    constexpr long kAhead = 8;
    const auto begin = targets.begin(), end = targets.end();
    for (auto it = begin; it != end; ++it) {
        // The test keeps the look-ahead inside the collection: with 20 atoms, index 11 fetches
        // index 19, and from index 12 on nothing is fetched.
        if (end - it > kAhead) __builtin_prefetch(*(it + kAhead), 1);
        Atom* atom = ModelCast<Atom>(*it);
        if (!atom) continue;
        if (showBondOrder_.IsDefined()) {
            // Without a style in the command, the atom's own style is the base, so a command that
            // only hides bond orders moves each atom to the hiding twin of the style it already
            // has.
            const int from = styleDefined ? style : atom->GetDisplayStyle();
            atom->SetDisplayStyle(showBondOrder_.Get() ? FixShowBondOrder(from) : FixHideBondOrder(from));
        } else if (styleDefined) {
            // The atom keeps its bond-order display.
            const bool shown = CheckShowBondOrder(atom->GetDisplayStyle());
            atom->SetDisplayStyle(shown ? FixShowBondOrder(style) : FixHideBondOrder(style));
        }
        if (cpkScale_.IsDefined()) atom->SetCPKScale(cpkScale_.Get());
        if (ballSize_.IsDefined()) atom->SetBallSize(ballSize_.Get());
        if (stickSize_.IsDefined()) atom->SetStickRadius(stickSize_.Get());
    }
}

// ---------------------------------------------------------------- initial values

namespace {

// The values every atom seen so far shares (sizes within the tolerance).
struct CommonAtomValues {
    // Filled by one Take per atom. A value is usable only while its shared flag holds; the seen
    // flag of the style tells whether there was an atom at all.
    detail::SharedValue<int> style;
    detail::SharedValue<float> cpkScale, ballSize, stickRadius;
    detail::SharedValue<Common::Color> color;
    detail::SharedValue<Veltrane::ColorSchemeWrapper> scheme;
    detail::SharedValue<bool> showBondOrder;
    bool colorMap = false;

    void Take(const Atom& atom)
    {
        // Written as a negated "greater than" so that a NaN difference counts as equal. Sizes 1.00
        // and 1.005 are one value, 1.00 and 1.02 are not.
        auto close = [](float a, float b) { return !(std::fabs(a - b) > kSizeTolerance); };
        // Has to be read before style.Take, which marks the style as seen.
        const bool first = !style.seen;
        // Folded in its bond-order form, so atoms that differ only in showing bond orders still
        // share a style; that difference is collected separately in showBondOrder.
        style.Take(CmdDisplayStyleAtom::FixShowBondOrder(atom.GetDisplayStyle()));
        cpkScale.Take(atom.GetCPKScale(), close);
        ballSize.Take(atom.GetBallSize(), close);
        stickRadius.Take(atom.GetStickRadius(), close);
        color.Take(atom.GetColor());
        showBondOrder.Take(CmdDisplayStyleAtom::CheckShowBondOrder(atom.GetDisplayStyle()));
        if (first) {
            // A scheme is shared only when the first atom has a valid one.
            scheme.Start(atom.GetColorSchemeWrapper());
            scheme.shared = atom.HasValidColorScheme();
            colorMap = scheme.shared && atom.IsColorSchemeA(Veltrane::ColorMapColorSchemeBase::classType);
        } else {
            scheme.Meet(atom.GetColorSchemeWrapper());
            // The flag may hold only while the scheme is shared, because SetInitialValues casts
            // the scheme on the strength of it.
            if (!scheme.shared) colorMap = false;
        }
    }
};

} // namespace

void CmdDisplayStyleAtom::SetInitialValues(const Veltrane::TreeRoot* root)
{
    if (!root) return;
    MakeSchemeList(root, Atom::classType, Veltrane::Atom3d::classType);
    MakeColorMappableSchemeList(root, Atom::classType, Veltrane::Atom3d::classType);
    OrdCollection atoms;
    root->GetApplicableObjects(atoms, Atom::classType, false);
    SetObjectList(atoms);
    MakeColorMappablePropertiesList(atoms, Veltrane::ClassTypeArray{Veltrane::Molecule::classType});

    CommonAtomValues common;
    detail::SharedValue<Common::Color> carbonColor;
    for (Veltrane::Object* object : atoms) {
        const Atom* atom = ModelCast<Atom>(object);
        if (!atom) continue;
        common.Take(*atom);
        // Element type 6 is carbon. The carbons are tracked apart because they can share a colour
        // when the atoms as a whole do not.
        if (atom->GetElementType() == 6) carbonColor.Take(atom->GetColor());
    }
    // Without atoms, style, sizes and colours stay as they were; the lists above have already been
    // rebuilt.
    if (!common.style.seen) return;

    int style = common.style.value;
    if (common.showBondOrder.shared) {
        SetShowBondOrder(common.showBondOrder.value);
        // Take stored the showing twin, so it is turned back when all atoms hide bond orders. When
        // they differ, the showing twin stays and the bond-order display is not set here; if it is
        // undefined, Execute lets each atom keep its own.
        if (!common.showBondOrder.value) style = FixHideBondOrder(style);
    }
    if (common.style.shared) SetStyle(style);
    if (common.ballSize.shared) SetBallSize(common.ballSize.value);
    if (common.stickRadius.shared) SetStickSize(common.stickRadius.value);
    if (common.cpkScale.shared) SetCPKScale(common.cpkScale.value);
    const Veltrane::ColorScheme* scheme = common.scheme.shared ? common.scheme.value.GetColorScheme() : nullptr;
    if (scheme) SetSchemeName(common.scheme.value.GetColorSchemeName());
    // Under this scheme the atoms need not share one colour, so the custom colour comes from the
    // scheme itself. In other cases it is set only when all atoms have the same colour.
    if (scheme && scheme->IsA(Veltrane::CustomCarbonsColorScheme::classType))
        SetColor(static_cast<const Veltrane::CustomCarbonsColorScheme*>(scheme)->GetColor());
    else if (common.color.shared)
        SetColor(common.color.value);
    // The flag proves that the first atom's scheme was a colour map and that all later atoms
    // shared it, which the cast relies on.
    if (scheme && common.colorMap)
        SetColorMapParameters(static_cast<const Veltrane::ColorMapColorSchemeBase*>(scheme)->GetColorMapParameters());
    if (carbonColor.shared) SetCarbonsOnlyColor(carbonColor.value);
}

// ---------------------------------------------------------------- accessors and statics

void CmdDisplayStyleAtom::SetCPKScale(float scale)
{
    cpkScale_.Set(scale);
}

void CmdDisplayStyleAtom::SetBallSize(float size)
{
    ballSize_.Set(size);
}

void CmdDisplayStyleAtom::SetStickSize(float size)
{
    stickSize_.Set(size);
}

void CmdDisplayStyleAtom::SetShowBondOrder(bool show)
{
    showBondOrder_.Set(show);
}

void CmdDisplayStyleAtom::SetCarbonsOnlyColor(const Common::Color& color)
{
    carbonsOnlyColor_.Set(color);
}

bool CmdDisplayStyleAtom::ValidateCPKScale(double value)
{
    return InLimits(value, GetCPKScaleMinimum(), GetCPKScaleMaximum());
}

bool CmdDisplayStyleAtom::ValidateBallSize(double value)
{
    return InLimits(value, GetBallSizeMinimum(), GetBallSizeMaximum());
}

bool CmdDisplayStyleAtom::ValidateStickSize(double value)
{
    return InLimits(value, GetStickSizeMinimum(), GetStickSizeMaximum());
}

int CmdDisplayStyleAtom::FixShowBondOrder(int style) { return Styling::FixAtomDisplayStyleShowBondOrder(style); }
int CmdDisplayStyleAtom::FixHideBondOrder(int style) { return Styling::FixAtomDisplayStyleHideBondOrder(style); }
bool CmdDisplayStyleAtom::CheckShowBondOrder(int style) { return Styling::CheckAtomDisplayStyleShowBondOrder(style); }

CString CmdDisplayStyleAtom::GetColorSchemeName(ColorScheme scheme) { return Coloring::GetAtomColorSchemeName(scheme); }

} // namespace Veltrane_Commands
