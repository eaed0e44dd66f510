/*
 * Colours either a stored set of atoms or the applicable ones, from the colour and scheme state in
 * CmdColorBase. SetAtomsToColor keeps OIV entries rather than pointers, and GetTargets resolves
 * them against the root for both Do and SetInitialValues, so reading and colouring use the same
 * atoms. Do tries the custom colour before the scheme. SetInitialValues fills the state from what
 * the targets share and can time its steps.
 */
#include "coloring/CmdColorAtom.h"

#include "coloring/ColorAgreement.h"
#include "coloring/ColorSchemeLists.h"
#include "framework/detail/CommandSupport.h"
#include "platform/model/core/CollectionTools.h"
#include "platform/model/core/PropertyUtils.h"
#include "platform/model/molecules/Molecule.h"

using namespace Veltrane;

namespace Veltrane_Commands {

CmdColorAtom::CmdColorAtom() { DefineDefaultScheme("Element"); }

CmdColorAtom::CmdColorAtom(Coloring::AtomColorScheme scheme) { DefineScheme(Coloring::GetAtomColorSchemeName(scheme)); }

CmdColorAtom::CmdColorAtom(const CString& scheme, Coloring::SpectrumType spectrum, int bands, float min, float max,
                           bool clip)
    : CmdColorBase(spectrum, bands, min, max, clip)
{
    DefineScheme(scheme);
}

// The timing members are left out on purpose of the list, so a copy starts with timing off and no
// recorded times.
CmdColorAtom::CmdColorAtom(const CmdColorAtom& other)
    : CmdColorBase(other), carbonsOnly_(other.carbonsOnly_), carbonColor_(other.carbonColor_),
      atomsToColor_(other.atomsToColor_)
{
}

CmdColorAtom& CmdColorAtom::operator=(const CmdColorAtom& other)
{
    CmdColorBase::operator=(other);
    if (this == &other) return *this;
    carbonsOnly_ = other.carbonsOnly_;
    carbonColor_ = other.carbonColor_;
    atomsToColor_ = other.atomsToColor_;
    // Brings the target to the state a copy-constructed command has, whatever it had timed before.
    collectTaskTimes_ = false;
    taskTimes_.Reset();
    return *this;
}

CmdColorAtom::~CmdColorAtom() = default;

Command* CmdColorAtom::Copy() const { return new CmdColorAtom(*this); }

bool CmdColorAtom::IsSuitable(const ChemDoc* doc) const
{
    const TreeRoot* root = detail::RootOf(doc);
    return root && root->CheckTypeApplicable(Atom::classType, 1, 0x7FFFFFFF, 0);
}

void CmdColorAtom::SetAtomsToColor(const OrdCollection& atoms)
{
    // Sizing comes first because SetAt writes to existing slots; it also makes the new list
    // replace the old one.
    atomsToColor_.SetSize(atoms.GetSize());
    for (int i = 0; i < atoms.GetSize(); ++i) atomsToColor_.SetAt(i, OIV(atoms.GetAt(i)));
}

OrdCollection CmdColorAtom::GetAtomsToColor(const TreeRoot* root) const
{
    OrdCollection atoms;
    for (int i = 0; i < atomsToColor_.GetSize(); ++i) {
        Object* object = GetObjectFromOIVArray(root, atomsToColor_, i);
        // Entries that no longer resolve, or resolve to something other than an atom, are dropped.
        // If one of three stored atoms is gone, two are returned.
        if (object && object->IsA(Atom::classType)) atoms.Add(object);
    }
    return atoms;
}

OrdCollection CmdColorAtom::GetTargets(const TreeRoot* root) const
{
    OrdCollection targets = GetAtomsToColor(root);
    // The fallback starts only at zero: one surviving stored atom is coloured alone.
    if (targets.IsEmpty()) CollectionTools::CollectApplicableObjects(root, Atom::classType, targets, false);
    return targets;
}

bool CmdColorAtom::Do(ChemDoc* doc)
{
    TreeRoot* root = detail::RootOf(doc);
    if (!root) return false;
    const OrdCollection targets = GetTargets(root);
    if (targets.IsEmpty()) return false;
    // A defined colour ends the method here, so a scheme defined alongside it is not applied.
    if (IsColorDefined()) {
        if (carbonsOnly_) CustomCarbonsColorScheme(GetColor()).ApplyScheme(targets, true);
        else CustomColorScheme(GetColor()).ApplyScheme(targets, true);
        AddUpdateHint(HintColors);
        return true;
    }
    if (IsSchemeDefined() && Coloring::ApplyAtomColorScheme(root, targets, GetColoringState())) {
        AddUpdateHint(HintColors);
        return true;
    }
    return false;
}

// The scheme name must be one of the two custom ones. With a main colour either name will do; with
// just a carbon colour, only the carbons name counts, so a carbon colour under the plain custom
// scheme gives false.
bool CmdColorAtom::IsCustomColorDefined() const
{
    if (!IsSchemeDefined()) return false;
    const CString scheme = GetScheme();
    const bool custom = scheme.CompareNoCase(CustomColorScheme::GetDefaultName()) == 0;
    const bool carbons = scheme.CompareNoCase(CustomCarbonsColorScheme::GetDefaultName()) == 0;
    if (IsColorDefined()) return custom || carbons;
    return IsCarbonColorDefined() && carbons;
}

void CmdColorAtom::UndefineAll()
{
    CmdColorBase::UndefineAll();
    carbonColor_.Undefine();
}

void CmdColorAtom::StartTask(const char* name)
{
    // StartTask and StopTask test the same flag, so calls must be paired, with no return between
    // them; SetInitialValues stops its task before its early return.
    if (collectTaskTimes_) taskTimes_.Start(name);
}

void CmdColorAtom::StopTask()
{
    if (collectTaskTimes_) taskTimes_.Stop();
}

void CmdColorAtom::GetTaskTimes(std::vector<std::pair<std::string, double>>& out) const
{
    for (const auto& entry : taskTimes_.GetTaskTimes()) out.push_back(entry);
}

void CmdColorAtom::SetInitialValues(const TreeRoot* root)
{
    StartTask("Assemble scheme list");
    AssembleSchemeList(Coloring::SchemeListAssembler(root, Atom::classType, Atom3d::classType));
    StopTask();
    StartTask("Assemble color mappable scheme list");
    AssembleColorMappableSchemeList(Coloring::ColorMappableSchemeListAssembler(root, Atom::classType, Atom3d::classType));
    StopTask();
    StartTask("Get applicable objects");
    const OrdCollection targets = GetTargets(root);
    StopTask();
    StartTask("Set applicable objects");
    SetApplicableObjects(targets);
    StopTask();
    if (targets.IsEmpty()) {
        UndefineAll();
        return;
    }
    StartTask("Get color mappable properties");
    const ClassTypeArray types{Molecule::classType};
    AssembleColorMappablePropertyList(Coloring::ColorMappablePropertyListAssembler(root, targets, types));
    StopTask();
    StartTask("Check color");
    Common::Color color;
    if (Coloring::IsColorDefined(targets, color)) DefineColor(color);
    else UndefineColor();
    StopTask();
    StartTask("Check carbon color");
    // Asked separately from the overall colour, so atoms without one common colour can still yield
    // a carbon colour. `color` is reused and read only after a true result.
    if (Coloring::IsAtomCarbonsOnlyColorDefined(targets, color)) carbonColor_.Define(color);
    else carbonColor_.Undefine();
    StopTask();
    StartTask("Check color scheme");
    ColorSchemeWrapper scheme;
    if (Coloring::IsColorSchemeDefined(targets, scheme)) {
        DefineScheme(scheme.GetColorSchemeName());
        // The scheme and the colour map are kept in step: a scheme of another kind undefines the
        // map, so old parameters do not linger.
        if (Coloring::IsColorMapColorScheme(scheme))
            DefineColorMap(static_cast<const ColorMapColorSchemeBase*>(scheme.GetColorScheme())->GetColorMapParameters());
        else UndefineColorMap();
    } else {
        UndefineScheme();
        UndefineColorMap();
    }
    StopTask();
}

} // namespace Veltrane_Commands
