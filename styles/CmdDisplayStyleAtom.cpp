#include "styles/CmdDisplayStyleAtom.h"

#include <climits>
#include <cmath>

#include "coloring/ColorByIndex.h"
#include "coloring/ColorSchemeNames.h"
#include "framework/detail/CommandSupport.h"
#include "framework/detail/TextReader.h"
#include "platform/model/core/ChemDoc.h"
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

const Common::Color kDefaultCarbonsColor = Common::Color::FromBytes(0, 255, 0, 255);
// Sizes that differ by no more than this count as one value for a dialog.
const float kSizeTolerance = 0.01f;

struct StyleWord {
    const char* word;
    int style;
};

const StyleWord kStyleWords[] = {
    {"Off", Atom::StyleNone},
    {"Line", Atom::StyleLine},
    {"Stick", Atom::StyleStick},
    {"BallandStick", Atom::StyleBallAndStick},
    {"CPK", Atom::StyleCPK},
    {"Polyhedron", Atom::StylePolyhedron},
    {"LineSingle", Atom::StyleLineSingle},
    {"StickSingle", Atom::StyleStickSingle},
    {"BallandStickSingle", Atom::StyleBallAndStickSingle},
    {"ScaledBallAndStick", Atom::StyleScaledBallAndStick},
    {"ScaledBallAndStickSingle", Atom::StyleScaledBallAndStickSingle},
};

bool FindStyleWord(const CString& word, int& style)
{
    for (const StyleWord& entry : kStyleWords)
        if (word.CompareNoCase(entry.word) == 0) {
            style = entry.style;
            return true;
        }
    return false;
}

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
    SetBondOrderOfStyle(style);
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

CmdDisplayStyleAtom& CmdDisplayStyleAtom::operator=(const CmdDisplayStyleAtom& other)
{
    if (&other == this) return *this;
    cpkScale_ = other.cpkScale_;
    cpkScaleDefined_ = other.cpkScaleDefined_;
    ballSize_ = other.ballSize_;
    ballSizeDefined_ = other.ballSizeDefined_;
    stickSize_ = other.stickSize_;
    stickSizeDefined_ = other.stickSizeDefined_;
    showBondOrder_ = other.showBondOrder_;
    showBondOrderDefined_ = other.showBondOrderDefined_;
    carbonsOnlyColor_ = other.carbonsOnlyColor_;
    carbonsOnlyColorDefined_ = other.carbonsOnlyColorDefined_;
    carbonsOnly_ = other.carbonsOnly_;
    setSizeDefaults_ = other.setSizeDefaults_;
    CmdDisplayStyle::operator=(other);
    return *this;
}

Veltrane::Command* CmdDisplayStyleAtom::Copy() const { return new CmdDisplayStyleAtom(*this); }

// ---------------------------------------------------------------- text factory

CmdDisplayStyleAtom* CmdDisplayStyleAtom::Create(const char* text)
{
    Parameters p;
    ParseParameters(text, p);  // a malformed clause keeps what was read before it
    CString word = p.styleDefined ? p.style : CString();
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
        const float value = float(read);
        if (cpk && ValidateCPKScale(value)) command->SetCPKScale(value);
        if (ball && ValidateBallSize(value)) command->SetBallSize(value);
        if (stick && ValidateStickSize(value)) command->SetStickSize(value);
    }

    int style = 0;
    if (FindStyleWord(word, style)) {
        command->SetStyle(style);
        command->SetBondOrderOfStyle(style);
    } else if (p.schemeDefined) {
        command->ApplySchemeClause(p);
    }
    return command;
}

void CmdDisplayStyleAtom::SetBondOrderOfStyle(int style)
{
    switch (style) {
    case Atom::StyleLine:
    case Atom::StyleStick:
    case Atom::StyleBallAndStick:
    case Atom::StyleScaledBallAndStick: SetShowBondOrder(true); break;
    case Atom::StyleLineSingle:
    case Atom::StyleStickSingle:
    case Atom::StyleBallAndStickSingle:
    case Atom::StyleScaledBallAndStickSingle: SetShowBondOrder(false); break;
    default: break;
    }
}

// ---------------------------------------------------------------- suitability and targets

bool CmdDisplayStyleAtom::IsSuitable(const Veltrane::ChemDoc* doc) const
{
    const Veltrane::TreeRoot* root = detail::RootOf(doc);
    if (!root) return false;
    if (HasRootObjects()) return HasApplicableObjectsFromRootObjects(root);
    return root->CheckTypeApplicable(Atom::classType, 1, INT_MAX, 0);
}

int CmdDisplayStyleAtom::GetApplicableObjectsFromRootObjects(Veltrane::TreeRoot* root, OrdCollection& out) const
{
    OrdCollection roots;
    const int found = GetRootObjects(root, roots);
    if (found == 0) return found;
    Veltrane::SetCollection atoms(47, 50);
    for (Veltrane::Object* top : roots) {
        if (ModelCast<Atom>(top)) atoms.Add(top);
        for (Atom* atom : Descendants<Atom>(ModelCast<Veltrane::TreeNode>(top))) atoms.Add(atom);
    }
    out.Add(atoms);
    return out.GetSize();
}

bool CmdDisplayStyleAtom::HasApplicableObjectsFromRootObjects(const Veltrane::TreeRoot* root) const
{
    OrdCollection roots;
    if (GetRootObjects(root, roots) == 0) return false;
    for (Veltrane::Object* top : roots) {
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
    if (setSizeDefaults_) {
        if (cpkScaleDefined_) Veltrane::Atom3d::SetCPKScaleDefault(cpkScale_);
        if (ballSizeDefined_) Veltrane::Atom3d::SetBallSizeDefault(ballSize_);
        if (stickSizeDefined_) Veltrane::Atom3d::SetStickRadiusDefault(stickSize_);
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

    MakeColorMappablePropertiesList(targets, Veltrane::ClassTypeArray{Veltrane::Molecule::classType});
    // The name matches without regard to case; the property is read by its own spelling, which
    // the model's look-up needs.
    for (const CString& property : GetColorMappablePropertyNames()) {
        if (!Is(property, name)) continue;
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
    if (!styleDefined && !showBondOrderDefined_ && !cpkScaleDefined_ && !ballSizeDefined_ && !stickSizeDefined_) return;
    const int style = int(GetStyle());
    for (Veltrane::Object* object : targets) {
        Atom* atom = ModelCast<Atom>(object);
        if (!atom) continue;
        if (showBondOrderDefined_) {
            const int from = styleDefined ? style : atom->GetDisplayStyle();
            atom->SetDisplayStyle(showBondOrder_ ? FixShowBondOrder(from) : FixHideBondOrder(from));
        } else if (styleDefined) {
            // The atom keeps its bond-order display.
            const bool shown = CheckShowBondOrder(atom->GetDisplayStyle());
            atom->SetDisplayStyle(shown ? FixShowBondOrder(style) : FixHideBondOrder(style));
        }
        if (cpkScaleDefined_) atom->SetCPKScale(cpkScale_);
        if (ballSizeDefined_) atom->SetBallSize(ballSize_);
        if (stickSizeDefined_) atom->SetStickRadius(stickSize_);
    }
}

// ---------------------------------------------------------------- initial values

namespace {

// The values of the first atom, and whether each is shared by every atom seen so far.
struct CommonAtomValues {
    int style = 0;
    float cpkScale = 0.0f, ballSize = 0.0f, stickRadius = 0.0f;
    Common::Color color;
    Veltrane::ColorSchemeWrapper scheme;
    bool colorMap = false;
    bool showBondOrder = false;
    bool styleCommon = true, cpkCommon = true, ballCommon = true, stickCommon = true, colorCommon = true;
    bool schemeCommon = false, bondOrderCommon = true;

    void TakeFirst(const Atom& atom)
    {
        style = CmdDisplayStyleAtom::FixShowBondOrder(atom.GetDisplayStyle());
        cpkScale = atom.GetCPKScale();
        ballSize = atom.GetBallSize();
        stickRadius = atom.GetStickRadius();
        color = atom.GetColor();
        schemeCommon = atom.HasValidColorScheme();
        if (schemeCommon) {
            scheme = atom.GetColorSchemeWrapper();
            colorMap = atom.IsColorSchemeA(Veltrane::ColorMapColorSchemeBase::classType);
        }
        showBondOrder = CmdDisplayStyleAtom::CheckShowBondOrder(atom.GetDisplayStyle());
    }

    void Compare(const Atom& atom)
    {
        auto differ = [](float a, float b) { return std::fabs(a - b) > kSizeTolerance; };
        if (CmdDisplayStyleAtom::FixShowBondOrder(atom.GetDisplayStyle()) != style) styleCommon = false;
        if (differ(atom.GetCPKScale(), cpkScale)) cpkCommon = false;
        if (differ(atom.GetBallSize(), ballSize)) ballCommon = false;
        if (differ(atom.GetStickRadius(), stickRadius)) stickCommon = false;
        if (!(atom.GetColor() == color)) colorCommon = false;
        if (schemeCommon && atom.GetColorSchemeWrapper() != scheme) schemeCommon = false;
        if (!schemeCommon) colorMap = false;
        if (CmdDisplayStyleAtom::CheckShowBondOrder(atom.GetDisplayStyle()) != showBondOrder) bondOrderCommon = false;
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
    bool first = true;
    bool carbonSeen = false, carbonCommon = true;
    Common::Color carbonColor;
    for (Veltrane::Object* object : atoms) {
        const Atom* atom = ModelCast<Atom>(object);
        if (!atom) continue;
        if (first) common.TakeFirst(*atom);
        else common.Compare(*atom);
        first = false;
        if (atom->GetElementType() != 6 || !carbonCommon) continue;
        if (!carbonSeen) carbonColor = atom->GetColor();
        else if (!(atom->GetColor() == carbonColor)) carbonCommon = false;
        carbonSeen = true;
    }
    if (first) return;

    int style = common.style;
    if (common.bondOrderCommon) {
        SetShowBondOrder(common.showBondOrder);
        if (!common.showBondOrder) style = FixHideBondOrder(style);
    }
    if (common.styleCommon) SetStyle(style);
    if (common.ballCommon) SetBallSize(common.ballSize);
    if (common.stickCommon) SetStickSize(common.stickRadius);
    if (common.cpkCommon) SetCPKScale(common.cpkScale);
    const Veltrane::ColorScheme* scheme = common.schemeCommon ? common.scheme.GetColorScheme() : nullptr;
    if (scheme) SetSchemeName(common.scheme.GetColorSchemeName());
    if (scheme && scheme->IsA(Veltrane::CustomCarbonsColorScheme::classType))
        SetColor(static_cast<const Veltrane::CustomCarbonsColorScheme*>(scheme)->GetColor());
    else if (common.colorCommon)
        SetColor(common.color);
    if (scheme && common.colorMap)
        SetColorMapParameters(static_cast<const Veltrane::ColorMapColorSchemeBase*>(scheme)->GetColorMapParameters());
    if (carbonSeen && carbonCommon) SetCarbonsOnlyColor(carbonColor);
}

// ---------------------------------------------------------------- accessors and statics

void CmdDisplayStyleAtom::SetCPKScale(float scale)
{
    cpkScale_ = scale;
    cpkScaleDefined_ = true;
}

void CmdDisplayStyleAtom::SetBallSize(float size)
{
    ballSize_ = size;
    ballSizeDefined_ = true;
}

void CmdDisplayStyleAtom::SetStickSize(float size)
{
    stickSize_ = size;
    stickSizeDefined_ = true;
}

void CmdDisplayStyleAtom::SetShowBondOrder(bool show)
{
    showBondOrder_ = show;
    showBondOrderDefined_ = true;
}

void CmdDisplayStyleAtom::SetCarbonsOnlyColor(const Common::Color& color)
{
    carbonsOnlyColor_ = color;
    carbonsOnlyColorDefined_ = true;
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
