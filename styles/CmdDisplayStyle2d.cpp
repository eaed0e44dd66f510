/*
 * Writes the settings held by the 2D diagram commands to one TwoDView and reads its present values
 * back. A run resolves the stored view reference against the document's tree, lets IsSuitable
 * check it, then passes the defined settings to the targets' proxies or, for the view command, to
 * the view's properties. SetInitialValues goes the other way; in the item commands it folds the
 * proxies' values through Share, so that a dialog can start from what the targets have in common.
 * The atom command works in Execute, called by the base's Do, while the other four work in Do
 * itself.
 */
#include "styles/CmdDisplayStyle2d.h"

#include <cmath>

#include "framework/detail/CommandSupport.h"
#include "platform/model/core/Collections.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/model/molecules/Element.h"
#include "platform/model/molecules/Molecule.h"

namespace Veltrane_Commands {

using Veltrane::ChemDoc;
using Veltrane::Interaction;
using Veltrane::Object;
using Veltrane::OrdCollection;
using Veltrane::ProxyAtom;
using Veltrane::ProxyInteraction;
using Veltrane::ProxyPiBond;
using Veltrane::ProxyResidue;
using Veltrane::TreeRoot;
using Veltrane::TwoDView;

// Each IMPLEMENT_DYNAMIC pairs with the DECLARE_DYNAMIC in the class body and must name the direct
// base, here CmdDisplayStyle for all five.
IMPLEMENT_DYNAMIC(CmdDisplayStyle2dAtom, CmdDisplayStyle)
IMPLEMENT_DYNAMIC(CmdDisplayStyle2dInteraction, CmdDisplayStyle)
IMPLEMENT_DYNAMIC(CmdDisplayStyle2dPiBond, CmdDisplayStyle)
IMPLEMENT_DYNAMIC(CmdDisplayStyle2dResidue, CmdDisplayStyle)
IMPLEMENT_DYNAMIC(CmdDisplayStyle2dView, CmdDisplayStyle)

namespace {

// The one environment filter for every query here, so that IsSuitable, Do and SetInitialValues of
// a command look at the same part of the diagram.
constexpr auto kAll = TwoDView::EnvironmentAll;
// The largest difference at which two sizes still count as equal in Near. It serves ball size,
// stick radius and display radius; plate height and width are compared exactly.
constexpr double kSizeTolerance = 0.01;

// Looks the view up afresh on each call, so no command keeps a raw view pointer between runs. A
// null root gives null without touching the reference.
TwoDView* ViewOf(const Veltrane::OIV& view, const TreeRoot* root)
{
    // This step does not ask whether the view found belongs to this root; ViewIn adds that test.
    return root ? Veltrane::ModelCast<TwoDView>(view.GetObjectA(root)) : nullptr;
}

// The view when it belongs to the document's tree, else null.
TwoDView* ViewIn(const Veltrane::OIV& view, const ChemDoc* doc)
{
    const TreeRoot* root = detail::RootOf(doc);
    TwoDView* found = ViewOf(view, root);
    // A view found here implies a root that is not null, as ViewOf gives null without one, so two
    // null roots can never pass as a match.
    return found && found->GetRoot() == root ? found : nullptr;
}

// An object that does not cast to a tree node counts as not selected.
bool IsSelected(const Object* object)
{
    const auto* node = Veltrane::ModelCast<Veltrane::TreeNode>(object);
    // The selection is read from the tree object itself, not from its proxy in the diagram.
    return node && node->IsSelected();
}

// Whether a target is changed: all of them unless some are selected.
class SelectionRule {
public:
    // Needs the complete target list before the first change, because a single selected target at
    // the end of the list already excludes the unselected ones at its start.
    explicit SelectionRule(const OrdCollection& targets)
    {
        // With 5 targets of which 2 are selected, onlySelected_ becomes true and Passes lets 2
        // through. With none selected it stays false and all 5 pass. An empty list also leaves it
        // false.
        for (const Object* target : targets)
            if (IsSelected(target)) onlySelected_ = true;
    }
    // Only the existence of a selection is remembered from construction; whether this target is
    // selected is asked again on each call.
    bool Passes(const Object* target) const { return !onlySelected_ || IsSelected(target); }

private:
    // Goes from false to true at most once, in the constructor, and is never reset, so a rule
    // serves one run over one list.
    bool onlySelected_ = false;
};

// A value every target shares: the first sets it, a differing one clears `common`.
template <class T, class Same>
void Share(bool first, const T& value, T& reference, bool& common, Same same)
{
    // The caller must pass `first` as true for exactly the first value it folds in. That call is
    // the only one that can set `common`, so a caller that folds nothing keeps its initial false.
    if (first) {
        reference = value;
        // Once `common` is false no later value can restore it. Every value is compared with the
        // first one, not with its neighbour: with sizes 0.400, 0.408 and 0.416 and a tolerance of
        // 0.01, the second passes, but the third is 0.016 from the first and ends the agreement.
        common = true;
    } else if (common && !same(value, reference)) {
        common = false;
    }
}

// Compares with ==, for styles, flags, schemes, colours and plate sizes. T is deduced from both
// `value` and `reference`, so the caller's local must have the very type the proxy's getter
// returns.
template <class T> void Share(bool first, const T& value, T& reference, bool& common)
{
    Share(first, value, reference, common, [](const T& a, const T& b) { return a == b; });
}

// Takes doubles, so float sizes are widened before the subtraction.
bool Near(double a, double b) { return std::fabs(a - b) <= kSizeTolerance; }

} // namespace

// --- CmdDisplayStyle2dAtom

CmdDisplayStyle2dAtom::CmdDisplayStyle2dAtom() { SetDefaultColorSchemeName("Element"); }

// The style is always set, but a size of 0 or less means "leave it alone": its flag stays off and
// Execute touches neither the proxies' size nor the default. For example, a stick radius of 0 with
// a ball size of 0.5 changes ball sizes only.
CmdDisplayStyle2dAtom::CmdDisplayStyle2dAtom(TwoDView& view, ProxyAtom::DisplayStyle style, float stickRadius,
                                             float ballSize, bool setSizeDefaults)
    : diagramView_(&view), setSizeDefaults_(setSizeDefaults)
{
    if (stickRadius > 0.0f) SetStickRadius(stickRadius);
    if (ballSize > 0.0f) SetBallSize(ballSize);
    SetStyle(long(style));
}

// Defines none of this class's own settings; setters or SetInitialValues are expected to fill them
// before a run has much to do.
CmdDisplayStyle2dAtom::CmdDisplayStyle2dAtom(TwoDView& view) : diagramView_(&view) {}
// Memberwise copying takes each value together with its defined flag, and the view reference, so a
// copy is aimed at the same diagram.
CmdDisplayStyle2dAtom::CmdDisplayStyle2dAtom(const CmdDisplayStyle2dAtom& other) = default;
CmdDisplayStyle2dAtom::~CmdDisplayStyle2dAtom() = default;
// The defaulted assignment goes through the base's operator=, which leaves the target's own object
// list in place, so the list does not follow the settings.
CmdDisplayStyle2dAtom& CmdDisplayStyle2dAtom::operator=(const CmdDisplayStyle2dAtom& other) = default;
CmdDisplayStyle2dAtom* CmdDisplayStyle2dAtom::Create(const char*) { return nullptr; }
// Hands the caller a new object to own. The derived type is kept, so running the copy applies the
// atom settings too.
Veltrane::Command* CmdDisplayStyle2dAtom::Copy() const { return new CmdDisplayStyle2dAtom(*this); }

TwoDView* CmdDisplayStyle2dAtom::GetTwoDView(const TreeRoot* root) const { return ViewOf(diagramView_, root); }

// Demands a view in this document's tree and at least one atom in it; Execute starts with the same
// test, so a caller need not have asked first.
bool CmdDisplayStyle2dAtom::IsSuitable(const ChemDoc* doc) const
{
    const TwoDView* view = ViewIn(diagramView_, doc);
    if (!view) return false;
    OrdCollection atoms;
    view->GetAtoms(atoms);
    return !atoms.IsEmpty();
}

// Runs in two passes: the first writes the defined settings to the atoms the selection rule lets
// through, the second recolours every atom for schemes 1 and 2. The second must come last and
// ignores the selection.
bool CmdDisplayStyle2dAtom::Execute(ChemDoc* doc)
{
    // Stops before anything is changed, the proxy-wide defaults included, when the view or its
    // atoms are gone.
    if (!IsSuitable(doc)) return false;
    TwoDView* view = GetTwoDView(detail::RootOf(doc));
    if (!view) return false;
    // These static setters act on ProxyAtom as a whole, not on this view, and are called whatever
    // the selection is. With 2 of 5 atoms selected and a ball size of 0.5 defined, two proxies
    // change and the default becomes 0.5 as well.
    if (setSizeDefaults_) {
        if (ballSizeDefined_) ProxyAtom::SetBallSizeDefault(ballSize_);
        if (stickRadiusDefined_) ProxyAtom::SetStickRadiusDefault(stickRadius_);
    }
    OrdCollection atoms;
    view->GetAtoms(atoms);
    const SelectionRule rule(atoms);
    // A colour alone is not enough: without the scheme defined as 0, a defined colour is held by
    // the command but not written to the proxies.
    const bool custom = diagramColorSchemeDefined_ && diagramColorScheme_ == 0;
    for (Object* atom : atoms) {
        ProxyAtom* proxy = view->FindProxy<ProxyAtom>(atom);
        // An atom without a proxy has nothing to write to and is passed over. It still took part
        // in the rule, so its selection counts.
        if (!proxy || !rule.Passes(atom)) continue;
        if (IsStyleDefined()) proxy->SetDisplayStyle(int(GetStyle()));
        if (custom && IsColorDefined()) proxy->SetColor(GetColor());
        if (sasColorDefined_) proxy->SetSasColor(sasColor_);
        if (showSasDefined_) proxy->SetShowSas(showSas_);
        if (ballSizeDefined_) proxy->SetBallSize(ballSize_);
        if (stickRadiusDefined_) proxy->SetStickRadius(stickRadius_);
    }
    // Scheme 0 was dealt with in the loop above. Any value other than 0, 1 and 2 changes no colour
    // at all.
    if (diagramColorSchemeDefined_ && (diagramColorScheme_ == 1 || diagramColorScheme_ == 2)) {
        OrdCollection all;
        view->GetAtoms(all);
        for (Object* object : all) {
            auto* atom = Veltrane::ModelCast<Veltrane::Atom3d>(object);
            ProxyAtom* proxy = view->FindProxy<ProxyAtom>(atom);
            if (!proxy) continue;
            // Scheme 2 gives the proxy the atom's own colour, scheme 1 the colour of its element.
            // Under scheme 1 an atom that yields no element keeps the colour its proxy has.
            if (diagramColorScheme_ == 2)
                proxy->SetColor(atom->GetColor());
            else if (const Veltrane::Element* element = atom->GetElement())
                proxy->SetColor(element->GetColor());
        }
    }
    // Success means the view was suitable, not that a proxy changed; a run with nothing defined
    // also ends here.
    return true;
}

// Reads all atoms of the view, selected or not, and defines each setting on which their proxies
// agree. A setting with mixed values is not undefined here: the command keeps what it held for it
// before.
void CmdDisplayStyle2dAtom::SetInitialValues(const TreeRoot* root)
{
    OrdCollection atoms;
    const TwoDView* view = GetTwoDView(root);
    // Without a view the list stays empty, so the object list becomes empty, the loop that uses
    // `view` never runs and no setting is defined.
    if (view) view->GetAtoms(atoms);
    SetObjectList(atoms);
    bool first = true, styleCommon = false, ballCommon = false, stickCommon = false, colorCommon = false,
         showCommon = false, sasCommon = false, schemeCommon = false;
    int style = 0;
    float ball = 0.0f, stick = 0.0f;
    Common::Color color, sas;
    bool show = false;
    unsigned scheme = 0;
    // Sizes that went through a dialog or a file may differ by rounding, so they are matched with
    // the tolerance instead of ==.
    const auto near = [](float a, float b) { return Near(a, b); };
    for (Object* atom : atoms) {
        const ProxyAtom* proxy = view->FindProxy<ProxyAtom>(atom);
        if (!proxy) continue;
        Share(first, proxy->GetDisplayStyle(), style, styleCommon);
        Share(first, proxy->GetBallSize(), ball, ballCommon, near);
        Share(first, proxy->GetStickRadius(), stick, stickCommon, near);
        Share(first, proxy->GetColor(), color, colorCommon);
        Share(first, proxy->GetShowSas(), show, showCommon);
        Share(first, proxy->GetSasColor(), sas, sasCommon);
        Share(first, proxy->GetColorScheme(), scheme, schemeCommon);
        // Cleared only after a proxy has been read. If the first atoms have no proxy, the first
        // one that has still supplies the reference values.
        first = false;
    }
    // With display styles 2, 2 and 3 the style is left alone, while a ball size the three share is
    // still defined; each setting is judged on its own.
    if (styleCommon) SetStyle(style);
    if (ballCommon) SetBallSize(ball);
    if (stickCommon) SetStickRadius(stick);
    if (colorCommon) SetColor(color);
    if (showCommon) SetShowSas(show);
    if (sasCommon) SetSasColor(sas);
    if (schemeCommon) SetDiagramColorScheme(scheme);
}

// --- CmdDisplayStyle2dInteraction

CmdDisplayStyle2dInteraction::CmdDisplayStyle2dInteraction() = default;

// Takes the style as an unsigned set of bits, in line with SetInitialValues, which merges styles
// by OR.
CmdDisplayStyle2dInteraction::CmdDisplayStyle2dInteraction(TwoDView& view, unsigned style, bool setSizeDefaults)
    : diagramView_(&view), setSizeDefaults_(setSizeDefaults)
{
    SetStyle(long(style));
}

CmdDisplayStyle2dInteraction::CmdDisplayStyle2dInteraction(TwoDView& view) : diagramView_(&view) {}
CmdDisplayStyle2dInteraction::CmdDisplayStyle2dInteraction(const CmdDisplayStyle2dInteraction& other) = default;
CmdDisplayStyle2dInteraction::~CmdDisplayStyle2dInteraction() = default;
CmdDisplayStyle2dInteraction& CmdDisplayStyle2dInteraction::operator=(const CmdDisplayStyle2dInteraction& other) =
    default;
CmdDisplayStyle2dInteraction* CmdDisplayStyle2dInteraction::Create(const char*) { return nullptr; }
Veltrane::Command* CmdDisplayStyle2dInteraction::Copy() const { return new CmdDisplayStyle2dInteraction(*this); }

TwoDView* CmdDisplayStyle2dInteraction::GetTwoDView(const TreeRoot* root) const { return ViewOf(diagramView_, root); }

// Counts every interaction, of viewable type or not. A view with only other types is therefore
// suitable, and Do succeeds without changing a proxy's settings in its main loop.
bool CmdDisplayStyle2dInteraction::IsSuitable(const ChemDoc* doc) const
{
    const TwoDView* view = ViewIn(diagramView_, doc);
    if (!view) return false;
    OrdCollection interactions;
    view->GetInteractions(interactions, kAll);
    return !interactions.IsEmpty();
}

// Holds the work itself instead of leaving it to Execute, which here only forwards to the base
// command. The first pass writes to viewable, eligible interactions; the second, for scheme 1,
// recolours all that have a proxy.
bool CmdDisplayStyle2dInteraction::Do(ChemDoc* doc)
{
    if (!IsSuitable(doc)) return false;
    TwoDView* view = GetTwoDView(detail::RootOf(doc));
    if (!view) return false;
    OrdCollection interactions;
    view->GetInteractions(interactions, kAll);
    // Built from the unfiltered list, so a selected interaction of a type that is not viewable
    // also restricts the change to selected ones.
    const SelectionRule rule(interactions);
    const bool custom = diagramColorSchemeDefined_ && diagramColorScheme_ == 0;
    for (Object* interaction : interactions) {
        ProxyInteraction* proxy = view->FindProxy<ProxyInteraction>(interaction);
        if (!proxy || !proxy->IsViewableType() || !rule.Passes(interaction)) continue;
        if (IsStyleDefined()) proxy->SetDisplayStyle(int(GetStyle()));
        if (showLengthDefined_) proxy->SetShowLength(showLength_);
        if (custom && IsColorDefined()) proxy->SetColor(GetColor());
        // The scheme number is kept on the proxy whatever its value, so SetInitialValues can read
        // it back later.
        if (diagramColorSchemeDefined_) proxy->SetColorScheme(diagramColorScheme_);
    }
    // This pass tests neither the selection nor the viewable type. An unselected interaction thus
    // gets its computed colour here while its stored scheme number stays as it was.
    if (diagramColorSchemeDefined_ && diagramColorScheme_ == 1) {
        OrdCollection all;
        view->GetInteractions(all, kAll);
        for (Object* object : all) {
            auto* interaction = Veltrane::ModelCast<Interaction>(object);
            if (ProxyInteraction* proxy = view->FindProxy<ProxyInteraction>(interaction))
                proxy->SetColor(Veltrane::GetInteractionColor(*interaction));
        }
    }
    return true;
}

// Reads only viewable interactions. Length display and scheme need agreement, the style does not,
// and the colour is not read at all.
void CmdDisplayStyle2dInteraction::SetInitialValues(const TreeRoot* root)
{
    OrdCollection interactions;
    const TwoDView* view = GetTwoDView(root);
    if (view) view->GetInteractions(interactions, kAll);
    SetObjectList(interactions);
    bool first = true, lengthCommon = false, schemeCommon = false, length = false;
    unsigned scheme = 0, styles = 0;
    for (Object* interaction : interactions) {
        const ProxyInteraction* proxy = view->FindProxy<ProxyInteraction>(interaction);
        if (!proxy || !proxy->IsViewableType()) continue;
        // Styles 1 and 4 merge to 5, so a bit is on when at least one interaction has it. The
        // merged value does not tell whether all of them do.
        styles |= unsigned(proxy->GetDisplayStyle());
        Share(first, proxy->GetShowLength(), length, lengthCommon);
        Share(first, proxy->GetColorScheme(), scheme, schemeCommon);
        first = false;
    }
    // Set without a condition: with no viewable interaction the style becomes 0. A following Do
    // with the style untouched writes the merged value to each interaction it changes.
    SetStyle(long(styles));
    if (lengthCommon) SetShowLength(length);
    if (schemeCommon) SetDiagramColorScheme(scheme);
}

// --- CmdDisplayStyle2dPiBond

namespace {

// Expects an empty list from the caller, because the filter works on the whole of `out` and not
// just on what was added here.
void GetPiBonds(const TwoDView& view, OrdCollection& out)
{
    view.GetInteractionComponents(out, kAll);
    out.ApplyFilter(Veltrane::ObservedPiBond::classType);
}

} // namespace

CmdDisplayStyle2dPiBond::CmdDisplayStyle2dPiBond() = default;

CmdDisplayStyle2dPiBond::CmdDisplayStyle2dPiBond(TwoDView& view, unsigned style, bool setSizeDefaults)
    : diagramView_(&view), setSizeDefaults_(setSizeDefaults)
{
    SetStyle(long(style));
}

CmdDisplayStyle2dPiBond::CmdDisplayStyle2dPiBond(TwoDView& view) : diagramView_(&view) {}
CmdDisplayStyle2dPiBond::CmdDisplayStyle2dPiBond(const CmdDisplayStyle2dPiBond& other) = default;
CmdDisplayStyle2dPiBond::~CmdDisplayStyle2dPiBond() = default;
CmdDisplayStyle2dPiBond& CmdDisplayStyle2dPiBond::operator=(const CmdDisplayStyle2dPiBond& other) = default;
CmdDisplayStyle2dPiBond* CmdDisplayStyle2dPiBond::Create(const char*) { return nullptr; }
Veltrane::Command* CmdDisplayStyle2dPiBond::Copy() const { return new CmdDisplayStyle2dPiBond(*this); }

TwoDView* CmdDisplayStyle2dPiBond::GetTwoDView(const TreeRoot* root) const { return ViewOf(diagramView_, root); }

// Asks for interactions, not for pi bonds. A view that has interactions but no pi bond is
// suitable, and Do then returns true after an empty loop.
bool CmdDisplayStyle2dPiBond::IsSuitable(const ChemDoc* doc) const
{
    const TwoDView* view = ViewIn(diagramView_, doc);
    if (!view) return false;
    OrdCollection interactions;
    view->GetInteractions(interactions, kAll);
    return !interactions.IsEmpty();
}

// Has a single pass. The scheme number is stored on each eligible proxy, but a proxy's colour is
// written here only under scheme 0 with a colour defined.
bool CmdDisplayStyle2dPiBond::Do(ChemDoc* doc)
{
    if (!IsSuitable(doc)) return false;
    TwoDView* view = GetTwoDView(detail::RootOf(doc));
    if (!view) return false;
    OrdCollection bonds;
    GetPiBonds(*view, bonds);
    const SelectionRule rule(bonds);
    const bool custom = diagramColorSchemeDefined_ && diagramColorScheme_ == 0;
    for (Object* bond : bonds) {
        ProxyPiBond* proxy = view->FindProxy<ProxyPiBond>(bond);
        if (!proxy || !rule.Passes(bond)) continue;
        if (IsStyleDefined()) proxy->SetDisplayStyle(int(GetStyle()));
        if (showLengthDefined_) proxy->SetShowLength(showLength_);
        if (custom && IsColorDefined()) proxy->SetColor(GetColor());
        if (diagramColorSchemeDefined_) proxy->SetColorScheme(diagramColorScheme_);
    }
    return true;
}

// Unlike the interaction command, the style is taken only when all proxies share it, not merged by
// OR. The colour is left out of the reading.
void CmdDisplayStyle2dPiBond::SetInitialValues(const TreeRoot* root)
{
    OrdCollection bonds;
    const TwoDView* view = GetTwoDView(root);
    if (view) GetPiBonds(*view, bonds);
    SetObjectList(bonds);
    bool first = true, styleCommon = false, lengthCommon = false, schemeCommon = false, length = false;
    int style = 0;
    unsigned scheme = 0;
    for (Object* bond : bonds) {
        const ProxyPiBond* proxy = view->FindProxy<ProxyPiBond>(bond);
        if (!proxy) continue;
        Share(first, proxy->GetDisplayStyle(), style, styleCommon);
        Share(first, proxy->GetShowLength(), length, lengthCommon);
        Share(first, proxy->GetColorScheme(), scheme, schemeCommon);
        first = false;
    }
    if (styleCommon) SetStyle(style);
    if (lengthCommon) SetShowLength(length);
    if (schemeCommon) SetDiagramColorScheme(scheme);
}

// --- CmdDisplayStyle2dResidue

CmdDisplayStyle2dResidue::CmdDisplayStyle2dResidue() { SetDefaultColorSchemeName("Residue Interaction"); }

// The radius is tested as a double and then narrowed to float. A value of 0 or less leaves it
// undefined, so Do changes neither the proxies' radius nor the default.
CmdDisplayStyle2dResidue::CmdDisplayStyle2dResidue(TwoDView& view, unsigned style, double displayRadius,
                                                   bool setSizeDefaults)
    : diagramView_(&view), setSizeDefaults_(setSizeDefaults)
{
    SetStyle(long(style));
    if (displayRadius > 0.0) SetDisplayRadius(float(displayRadius));
}

CmdDisplayStyle2dResidue::CmdDisplayStyle2dResidue(TwoDView& view) : diagramView_(&view) {}
CmdDisplayStyle2dResidue::CmdDisplayStyle2dResidue(const CmdDisplayStyle2dResidue& other) = default;
CmdDisplayStyle2dResidue::~CmdDisplayStyle2dResidue() = default;
CmdDisplayStyle2dResidue& CmdDisplayStyle2dResidue::operator=(const CmdDisplayStyle2dResidue& other) = default;
CmdDisplayStyle2dResidue* CmdDisplayStyle2dResidue::Create(const char*) { return nullptr; }
Veltrane::Command* CmdDisplayStyle2dResidue::Copy() const { return new CmdDisplayStyle2dResidue(*this); }

TwoDView* CmdDisplayStyle2dResidue::GetTwoDView(const TreeRoot* root) const { return ViewOf(diagramView_, root); }

bool CmdDisplayStyle2dResidue::IsSuitable(const ChemDoc* doc) const
{
    const TwoDView* view = ViewIn(diagramView_, doc);
    if (!view) return false;
    OrdCollection residues;
    view->GetEnvironmentObjects(residues, kAll);
    return !residues.IsEmpty();
}

// After the usual pass over eligible residues, scheme 1 colours residues by way of their
// interactions, whatever the selection.
bool CmdDisplayStyle2dResidue::Do(ChemDoc* doc)
{
    if (!IsSuitable(doc)) return false;
    TwoDView* view = GetTwoDView(detail::RootOf(doc));
    if (!view) return false;
    // Sets the default for ProxyResidue as a whole, and does so before the selection is looked at.
    if (setSizeDefaults_ && displayRadiusDefined_) ProxyResidue::SetDisplayRadiusDefault(displayRadius_);
    OrdCollection residues;
    view->GetEnvironmentObjects(residues, kAll);
    const SelectionRule rule(residues);
    const bool custom = diagramColorSchemeDefined_ && diagramColorScheme_ == 0;
    for (Object* residue : residues) {
        ProxyResidue* proxy = view->FindProxy<ProxyResidue>(residue);
        if (!proxy || !rule.Passes(residue)) continue;
        if (IsStyleDefined()) proxy->SetDisplayStyle(int(GetStyle()));
        if (displayRadiusDefined_) proxy->SetDisplayRadius(displayRadius_);
        if (custom && IsColorDefined()) proxy->SetColor(GetColor());
        if (sasColorDefined_) proxy->SetSasColor(sasColor_);
        if (showSasDefined_) proxy->SetShowSas(showSas_);
        if (diagramColorSchemeDefined_) proxy->SetColorScheme(diagramColorScheme_);
        if (plateHeightDefined_) proxy->SetPlateHeight(plateHeight_);
        if (plateWidthDefined_) proxy->SetPlateWidth(plateWidth_);
    }
    // Comes after the loop so that the computed colours are the last ones written.
    if (diagramColorSchemeDefined_ && diagramColorScheme_ == 1) {
        OrdCollection interactions;
        view->GetInteractions(interactions, kAll);
        for (Object* object : interactions) {
            auto* interaction = Veltrane::ModelCast<Interaction>(object);
            if (!interaction) continue;
            // The residue is reached as the interaction's object A. One with three interactions is
            // coloured three times and keeps the colour of the last in the list; one with none
            // keeps its present colour.
            if (ProxyResidue* proxy = view->FindProxy<ProxyResidue>(interaction->GetObjectA()))
                proxy->SetColor(Veltrane::GetResidueColor(*interaction));
        }
    }
    return true;
}

// Defines what the residue proxies share and leaves mixed settings as the command held them; an
// empty list defines nothing.
void CmdDisplayStyle2dResidue::SetInitialValues(const TreeRoot* root)
{
    OrdCollection residues;
    const TwoDView* view = GetTwoDView(root);
    if (view) view->GetEnvironmentObjects(residues, kAll);
    SetObjectList(residues);
    bool first = true, styleCommon = false, radiusCommon = false, colorCommon = false, showCommon = false,
         sasCommon = false, schemeCommon = false, heightCommon = false, widthCommon = false, show = false;
    int style = 0;
    double radius = 0.0;
    Common::Color color, sas;
    unsigned scheme = 0;
    float height = 0.0f, width = 0.0f;
    for (Object* residue : residues) {
        const ProxyResidue* proxy = view->FindProxy<ProxyResidue>(residue);
        if (!proxy) continue;
        Share(first, proxy->GetDisplayStyle(), style, styleCommon);
        // The proxy gives the radius as a double, which lets Near be passed directly; the result
        // is narrowed to float when it is stored below.
        Share(first, proxy->GetDisplayRadius(), radius, radiusCommon, Near);
        Share(first, proxy->GetColor(), color, colorCommon);
        Share(first, proxy->GetShowSas(), show, showCommon);
        Share(first, proxy->GetSasColor(), sas, sasCommon);
        Share(first, proxy->GetColorScheme(), scheme, schemeCommon);
        // Plate sizes must match exactly: heights of 0.600 and 0.605 count as different, though
        // radii that close would count as equal.
        Share(first, proxy->GetPlateHeight(), height, heightCommon);
        Share(first, proxy->GetPlateWidth(), width, widthCommon);
        first = false;
    }
    if (styleCommon) SetStyle(style);
    if (radiusCommon) SetDisplayRadius(float(radius));
    if (colorCommon) SetColor(color);
    if (showCommon) SetShowSas(show);
    if (sasCommon) SetSasColor(sas);
    if (schemeCommon) SetDiagramColorScheme(scheme);
    if (heightCommon) SetPlateHeight(height);
    if (widthCommon) SetPlateWidth(width);
}

// --- CmdDisplayStyle2dView

CmdDisplayStyle2dView::CmdDisplayStyle2dView() = default;
CmdDisplayStyle2dView::CmdDisplayStyle2dView(TwoDView& view, bool setSizeDefaults)
    : diagramView_(&view), setSizeDefaults_(setSizeDefaults)
{
}
CmdDisplayStyle2dView::CmdDisplayStyle2dView(const CmdDisplayStyle2dView& other) = default;
CmdDisplayStyle2dView::~CmdDisplayStyle2dView() = default;
CmdDisplayStyle2dView& CmdDisplayStyle2dView::operator=(const CmdDisplayStyle2dView& other) = default;
CmdDisplayStyle2dView* CmdDisplayStyle2dView::Create(const char*) { return nullptr; }
Veltrane::Command* CmdDisplayStyle2dView::Copy() const { return new CmdDisplayStyle2dView(*this); }

TwoDView* CmdDisplayStyle2dView::GetTwoDView(const TreeRoot* root) const { return ViewOf(diagramView_, root); }

// There are no targets to count, so a view in the document's tree is enough.
bool CmdDisplayStyle2dView::IsSuitable(const ChemDoc* doc) const { return ViewIn(diagramView_, doc) != nullptr; }

// Writes straight to the view's properties, so neither the selection nor a colour scheme plays a
// part. A defined colour alone changes the background.
bool CmdDisplayStyle2dView::Do(ChemDoc* doc)
{
    if (!IsSuitable(doc)) return false;
    TwoDView* view = GetTwoDView(detail::RootOf(doc));
    if (!view) return false;
    Veltrane::View2dProperties& properties = view->GetView2dProperties();
    if (IsColorDefined()) properties.SetBgColor(GetColor());
    if (residueFontFaceDefined_) {
        // Works on a copy of the present font and replaces just the face, so the font's other
        // attributes survive. Writing residueFont_ itself would bring in those of the default
        // font.
        Common::Font font = properties.GetResidueFont();
        font.SetFace(residueFont_.GetFace());
        properties.SetResidueFont(font);
    }
    if (residueFontScaleDefined_) properties.SetResidueFontScale(residueFontScale_);
    if (interactionFontFaceDefined_) {
        Common::Font font = properties.GetInteractionFont();
        font.SetFace(interactionFont_.GetFace());
        properties.SetInteractionFont(font);
    }
    if (interactionFontScaleDefined_) properties.SetInteractionFontScale(interactionFontScale_);
    return true;
}

// Always defines all five settings. When there is no view they are white, the default font's face
// twice and a scale of 1.0 twice; the object list is not touched.
void CmdDisplayStyle2dView::SetInitialValues(const TreeRoot* root)
{
    Common::Color background = Common::Color::White();
    Common::Font residue = Common::Font::DefaultFont(), interaction = Common::Font::DefaultFont();
    float residueScale = 1.0f, interactionScale = 1.0f;
    if (const TwoDView* view = GetTwoDView(root)) {
        const Veltrane::View2dProperties& properties = view->GetView2dProperties();
        background = properties.GetBgColor();
        residue = properties.GetResidueFont();
        residueScale = properties.GetResidueFontScale();
        interaction = properties.GetInteractionFont();
        interactionScale = properties.GetInteractionFontScale();
    }
    SetColor(background);
    SetResidueFontFace(residue.GetFace());
    SetInteractionFontFace(interaction.GetFace());
    SetResidueFontScale(residueScale);
    SetInteractionFontScale(interactionScale);
}

} // namespace Veltrane_Commands
