/*
 * Answers whether a set of objects agrees on one colour, scheme or display setting, and applies a
 * scheme chosen by name to atoms, chains, binding sites and surfaces. The queries mostly run
 * through one template that returns the common value, or a reset value and false. The apply
 * functions read the scheme name from the colouring state, try the fixed names first, and then,
 * for most kinds of object, look for a colour-mappable property of that name. That lookup refills
 * lists inside the state, so the state passed in is changed as well as read. Their result tells
 * the caller whether a scheme was applied.
 */
#include "coloring/ColorAgreement.h"

#include <memory>

#include "coloring/ColorByIndex.h"
#include "coloring/ColorSchemeLists.h"
#include "framework/detail/CommandSupport.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/core/PropertyUtils.h"
#include "platform/model/molecules/Molecule.h"
#include "platform/model/molecules/BindingSite.h"
#include "platform/model/molecules/SecondaryStructure.h"
#include "platform/model/presentation/ResidueColorSchemes.h"
#include "platform/model/presentation/SiteColorSchemes.h"
#include "platform/model/surfaces/SolidSurface.h"
#include "platform/model/surfaces/SurfaceColorSchemes.h"
#include "platform/model/surfaces/Surfaces.h"
#include "styles/VolumeHistogram.h"

using namespace Veltrane;

namespace Veltrane_Commands::Coloring {

namespace {

// The shared value of `get` over the objects, which must all be T (any object for T = Object).
// `firstMustHold` rejects a first value that stands for "none".
template <class T, class V, class Get, class Valid>
bool Shared(const BaseCollection& objects, V& out, const V& reset, Get get, Valid firstValid)
{
    // The reset value is stored before anything is checked, so each early return below leaves it
    // in place and a caller never sees a half-agreed value.
    out = reset;
    const int n = objects.GetSize();
    if (n == 0) return false;
    V first{};
    for (int i = 0; i < n; ++i) {
        const T* object = ModelCast<T>(objects.GetAt(i));
        // One object of another type spoils the whole query; it is not skipped.
        if (!object) {
            out = reset;
            return false;
        }
        V value = get(*object);
        if (i == 0) {
            // Only the first value needs this test: a later "none" differs from a valid first
            // value and so fails the comparison below.
            if (!firstValid(value)) return false;
            // Later values are compared with the first one exactly, with no tolerance for floats:
            // 0.5, 0.5 agree, while 0.5, 0.5, 0.6 give false and the reset value.
            first = value;
        } else if (!(value == first)) {
            return false;
        }
    }
    out = first;
    return true;
}

// For values where any first value counts, including one equal to the reset value. Callers must
// then use the returned flag to tell agreement from failure.
template <class T, class V, class Get>
bool Shared(const BaseCollection& objects, V& out, const V& reset, Get get)
{
    return Shared<T>(objects, out, reset, get, [](const V&) { return true; });
}

const IsosurfaceDisplay& Display(const IsosurfaceObject& iso) { return iso.GetDisplaySettings(); }

bool EqualsNoCase(const CString& a, const char* b) { return a.CompareNoCase(b) == 0; }

// The colour-mappable property of `objects` named `name` (case-insensitive), assembled into the
// state's own list; empty when there is none.
CString FindMappableProperty(TreeRoot* root, const OrdCollection& objects, uint16_t ancestorType,
                             ColoringState& state, const CString& name)
{
    const ClassTypeArray types{ancestorType};
    // Replaces the state's property list even when no match follows. The ancestor type is handed
    // to the assembler along with the objects.
    state.AssembleColorMappablePropertyList(ColorMappablePropertyListAssembler(root, objects, types));
    CStringArray properties;
    properties.Copy(state.GetColorMappablePropertyList());
    // Returns the list's own spelling rather than the caller's: a request for "charge" yields
    // "Charge" if that is how the property is listed, and the scheme is built with that name.
    for (const CString& property : properties)
        if (property.CompareNoCase(name) == 0) return property;
    return CString();
}

} // namespace

// ---------------------------------------------------------------- common-value queries

bool IsColorDefined(const BaseCollection& objects, Common::Color& color)
{
    return Shared<Object>(objects, color, Common::Color(), [](const Object& o) { return o.GetColor(); });
}

// Tests against a given colour instead of finding the common one. An empty collection passes, and
// a null entry fails.
bool HasDefinedColor(const BaseCollection& objects, const Common::Color& color)
{
    for (int i = 0; i < objects.GetSize(); ++i)
        if (!objects.GetAt(i) || objects.GetAt(i)->GetColor() != color) return false;
    return true;
}

bool IsColorSchemeDefined(const BaseCollection& objects, ColorSchemeWrapper& scheme)
{
    // An empty wrapper on the first object counts as having no scheme, so objects that all lack
    // one give false.
    return Shared<Object>(
        objects, scheme, ColorSchemeWrapper(), [](const Object& o) { return o.GetColorSchemeWrapper(); },
        [](const ColorSchemeWrapper& w) { return !w.IsEmpty(); });
}

// Here an empty wrapper is an ordinary value: objects without a scheme do match an empty `scheme`.
bool HasDefinedColorScheme(const BaseCollection& objects, const ColorSchemeWrapper& scheme)
{
    for (int i = 0; i < objects.GetSize(); ++i)
        if (!objects.GetAt(i) || objects.GetAt(i)->GetColorSchemeWrapper() != scheme) return false;
    return true;
}

// Carbons must share one colour while other elements may have any. Two green carbons and a red
// oxygen give green; two carbons of different colours, or no carbon at all, give false and a
// default colour.
bool IsAtomCarbonsOnlyColorDefined(const BaseCollection& atoms, Common::Color& color)
{
    color = Common::Color();
    bool any = false;
    Common::Color first;
    for (int i = 0; i < atoms.GetSize(); ++i) {
        const Atom* atom = ModelCast<Atom>(atoms.GetAt(i));
        // A non-atom fails the query, whereas an atom of another element is merely passed over.
        if (!atom) {
            color = Common::Color();
            return false;
        }
        // 6 is carbon's atomic number.
        if (atom->GetElementType() != 6) continue;
        if (!any) {
            first = atom->GetColor();
            any = true;
        } else if (atom->GetColor() != first) {
            return false;
        }
    }
    if (any) color = first;
    return any;
}

bool IsBindingSiteColorPartitioningDefined(const BaseCollection& sites, int& partitioning)
{
    // -1 serves both as the reset value and as the value of a site without a partitioning, so
    // sites that all hold -1 do not count as agreeing.
    return Shared<BindingSite>(
        sites, partitioning, -1, [](const BindingSite& s) { return s.GetColorPartitioning(); },
        [](const int& v) { return v != -1; });
}

bool IsBindingSitePropertyCountDefined(const BaseCollection& sites, int& count)
{
    // A count of 0 is treated as none, so sites that all have 0 properties give false.
    return Shared<BindingSite>(
        sites, count, 0, [](const BindingSite& s) { return s.GetPropertyCount(); }, [](const int& v) { return v != 0; });
}

bool IsIsosurfaceReverseSideColorDefined(const BaseCollection& objects, Common::Color& color)
{
    return Shared<IsosurfaceObject>(objects, color, Common::Color(),
                                    [](const IsosurfaceObject& o) { return Display(o).backSideColor; });
}

bool IsIsosurfaceReverseSideColorEnabledDefined(const BaseCollection& objects, bool& enabled)
{
    return Shared<IsosurfaceObject>(objects, enabled, false,
                                    [](const IsosurfaceObject& o) { return Display(o).backSideColorEnabled; });
}

bool IsIsosurfaceTransparencyLevelDefined(const BaseCollection& objects, float& level)
{
    // The reset level is 1.0, which is also accepted as a shared level; only the returned flag
    // tells the two apart.
    return Shared<IsosurfaceObject>(objects, level, 1.0f,
                                    [](const IsosurfaceObject& o) { return Display(o).transparencyLevel; });
}

bool IsIsosurfaceTransparentDefined(const BaseCollection& objects, bool& transparent)
{
    return Shared<IsosurfaceObject>(objects, transparent, false,
                                    [](const IsosurfaceObject& o) { return Display(o).transparent; });
}

bool IsIsosurfaceGridDefined(const BaseCollection& objects, CString& grid)
{
    // An isosurface without a grid name gives an empty string, which is refused as a common grid.
    return Shared<IsosurfaceObject>(
        objects, grid, CString(), [](const IsosurfaceObject& o) { return GridColorSchemes::GetGridName(&o); },
        [](const CString& g) { return !g.IsEmpty(); });
}

HistogramData DescribeIsosurfaceVolume(const Object& object)
{
    HistogramData data;
    const IsosurfaceObject* iso = ModelCast<IsosurfaceObject>(&object);
    // The data keeps its default values when the object is no isosurface or has no volume.
    if (iso && iso->GetVolume()) GetVolumeHistogram(*iso->GetVolume(), 0, data.minimum, data.maximum, 100, data.counts);
    return data;
}

// Copies the settings field by field into a separate structure; an object that is no isosurface
// gives the default one.
VolumetricDisplayData GetIsosurfaceVolumetricDisplay(const Object& object)
{
    VolumetricDisplayData data;
    const IsosurfaceObject* iso = ModelCast<IsosurfaceObject>(&object);
    if (!iso) return data;
    const VolumetricDisplayProperties& v = iso->GetDisplaySettings().volumetric;
    data.value1 = v.value1;
    data.value2 = v.value2;
    data.flag = v.flag;
    data.colors = v.colors;
    data.transparencyLevel = v.transparencyLevel;
    data.switches = v.switches;
    return data;
}

bool IsIsosurfaceHistogramDefined(const BaseCollection& objects, HistogramData& histogram)
{
    // Builds a histogram for each object it reaches, so the cost grows with the number and size of
    // the volumes. A single isosurface without a volume still gives true, with default data.
    return Shared<IsosurfaceObject>(objects, histogram, HistogramData(),
                                    [](const IsosurfaceObject& o) { return DescribeIsosurfaceVolume(o); });
}

bool IsIsosurfaceVolumetricDisplayDefined(const BaseCollection& objects, VolumetricDisplayData& data)
{
    return Shared<IsosurfaceObject>(objects, data, VolumetricDisplayData(),
                                    [](const IsosurfaceObject& o) { return GetIsosurfaceVolumetricDisplay(o); });
}

bool IsSurfaceDisplayLegendDefined(const BaseCollection& objects, bool& legend)
{
    return Shared<SolidSurface>(objects, legend, false, [](const SolidSurface& s) { return s.GetDisplayLegend(); });
}

bool IsSurfaceReverseSideColorDefined(const BaseCollection& objects, Common::Color& color)
{
    return Shared<SolidSurface>(objects, color, Common::Color(),
                                [](const SolidSurface& s) { return s.GetBackSideColor(); });
}

bool IsSurfaceReverseSideColorEnabledDefined(const BaseCollection& objects, bool& enabled)
{
    return Shared<SolidSurface>(objects, enabled, false,
                                [](const SolidSurface& s) { return s.GetBackSideColorEnabled(); });
}

// Falls back to 1.0 like the front-side level below, but reads the reverse side's own setting.
bool IsSurfaceReverseSideTransparencyLevelDefined(const BaseCollection& objects, float& level)
{
    return Shared<SolidSurface>(objects, level, 1.0f,
                                [](const SolidSurface& s) { return s.GetBackSideTransparencyLevel(); });
}

bool IsSurfaceReverseSideTransparentDefined(const BaseCollection& objects, bool& transparent)
{
    return Shared<SolidSurface>(objects, transparent, false,
                                [](const SolidSurface& s) { return s.GetBackSideTransparencyEnabled(); });
}

bool IsSurfaceTransparencyLevelDefined(const BaseCollection& objects, float& level)
{
    return Shared<SolidSurface>(objects, level, 1.0f, [](const SolidSurface& s) { return s.GetTransparencyLevel(); });
}

bool IsSurfaceTransparentDefined(const BaseCollection& objects, bool& transparent)
{
    return Shared<SolidSurface>(objects, transparent, false, [](const SolidSurface& s) { return s.GetTransparent(); });
}

bool IsSurfaceGridDefined(const BaseCollection& objects, CString& grid)
{
    // Surfaces without a grid name do not agree on "no grid"; the result is false and an empty
    // name.
    return Shared<SolidSurface>(
        objects, grid, CString(), [](const SolidSurface& s) { return GridColorSchemes::GetGridName(&s); },
        [](const CString& g) { return !g.IsEmpty(); });
}

// ---------------------------------------------------------------- atoms

bool ApplyAtomColorScheme(TreeRoot* root, const OrdCollection& atoms, ColoringState& state)
{
    if (atoms.IsEmpty()) return false;
    const CString name = state.GetScheme();
    const Ostrel::ObjectId none;
    if (EqualsNoCase(name, "Element")) ColorSchemeElement(none).ApplyScheme(atoms, true);
    else if (EqualsNoCase(name, "Parent Color")) ColorSchemeParentColor(none).ApplyScheme(atoms, true);
    else if (EqualsNoCase(name, "Molecule Color")) ColorSchemeMoleculeColor(none).ApplyScheme(atoms, true);
    else if (EqualsNoCase(name, "Chirality")) ColorSchemeChirality(none).ApplyScheme(atoms, true);
    else if (EqualsNoCase(name, "Partial Charge")) ColorSchemePartialCharge(state.GetColorMap(), none).ApplyScheme(atoms, true);
    else if (EqualsNoCase(name, "Isotropic Displacement"))
        ColorSchemeIsotropicDisplacement(state.GetColorMap(), none).ApplyScheme(atoms, true);
    else if (EqualsNoCase(name, "Molecule")) {
        // The colour-by-index state is reset before the scheme is applied, here and for "Carbons
        // Only"; the order matters because a later reset would come after the atoms were painted.
        ResetColorByIndex(root);
        ColorSchemeMolecule(none).ApplyScheme(atoms, true);
    } else if (EqualsNoCase(name, "Carbons Only")) {
        ResetColorByIndex(root);
        ColorSchemeCarbonsOnly(none).ApplyScheme(atoms, true);
    } else {
        const CString property = FindMappableProperty(root, atoms, Molecule::classType, state, name);
        if (!property.IsEmpty()) {
            // Must come before the colour map is read in the next statement, so that the scheme
            // gets the map as it stands after the range has been calculated from these atoms.
            if (state.CheckAutoCalculateMinMaxValues()) state.CalculateMinMaxColorMappingValues(atoms);
            ColorMapColorScheme(property, state.GetColorMap(), none).ApplyScheme(atoms, true);
        } else {
            // The named container schemes with a table of their own reset that table.
            const char* const ownTables[] = {AminoAcidSchemeName, AminoAcidChainSchemeName, NucleotideSchemeName,
                                             NucleicAcidChainSchemeName};
            // Tells the two kinds of reset apart: a scheme listed above resets just its own table,
            // any other name falls through to the general reset. Only one of the two happens for a
            // given name.
            bool own = false;
            for (const char* table : ownTables)
                if (EqualsNoCase(name, table)) {
                    ResetColorByIndex(root, table);
                    own = true;
                }
            if (!own) ResetColorByIndex(root);
            ColorSchemeNamed(name, none).ApplyScheme(atoms, true);
        }
    }
    return true;
}

// ---------------------------------------------------------------- protein chains

bool ApplyAminoAcidChainColorScheme(TreeRoot* root, const OrdCollection& chains, const OrdCollection& residues,
                                    ColoringState& state)
{
    if (chains.IsEmpty() && residues.IsEmpty()) return false;
    // Bound to the caller's collection, not copied, so it is valid only for the length of this
    // call.
    const OrdCollection& target = chains.IsEmpty() ? residues : chains;
    const CString name = state.GetScheme();
    const Ostrel::ObjectId none;
    if (EqualsNoCase(name, "Hydrophobicity")) ColorSchemeHydrophobicity(state.GetColorMap(), none).ApplyScheme(target, true);
    else if (EqualsNoCase(name, "Residue")) ColorSchemeResidue(none).ApplyScheme(target, true);
    else if (EqualsNoCase(name, "pKa")) ColorSchemepKa(state.GetColorMap(), none).ApplyScheme(target, true);
    else if (EqualsNoCase(name, "CAlpha")) ColorSchemeCAlpha(none).ApplyScheme(target, true);
    else if (EqualsNoCase(name, "Secondary Type")) SecondaryColorScheme(false, none).ApplyScheme(target, true);
    else if (EqualsNoCase(name, "N-to-C Terminal")) {
        // This scheme is applied to chains only, so residues alone are refused and nothing is
        // painted.
        if (chains.IsEmpty()) return false;
        ColorSchemeNCTerm(none).ApplyScheme(chains, true);
    } else if (EqualsNoCase(name, "Molecule")) ColorSchemeMolecule(none).ApplyScheme(target, true);
    else {
        // A property scheme belongs to the single amino acids, so these are gathered even when
        // chains were given.
        OrdCollection aminoAcids;
        if (!chains.IsEmpty()) {
            for (int i = 0; i < chains.GetSize(); ++i) {
                Object* chain = chains.GetAt(i);
                if (!chain) continue;
                ChildIterator children(chain, AminoAcid::classType);
                while (Object* aminoAcid = children.GetNext()) aminoAcids.Add(aminoAcid);
                // Clears the scheme held by the chain itself. This happens before the property
                // lookup, so it also takes place when no property matches and the named scheme is
                // then applied to the chain.
                chain->SetColorSchemeWrapper(ColorSchemeWrapper(), true);
            }
        } else {
            aminoAcids = residues;
        }
        const CString property = FindMappableProperty(root, aminoAcids, Residue::classType, state, name);
        // With a property the amino acids are painted; without one the target is. For two chains
        // of 100 residues each that means 200 amino acids in the first case and two chains in the
        // second.
        if (!property.IsEmpty()) {
            if (state.CheckAutoCalculateMinMaxValues()) state.CalculateMinMaxColorMappingValues(aminoAcids);
            ColorMapColorScheme(property, state.GetColorMap(), none).ApplyScheme(aminoAcids, true);
        } else {
            ColorSchemeAminoAcidChain(name, none).ApplyScheme(target, true);
        }
    }
    return true;
}

// ---------------------------------------------------------------- nucleic-acid chains

namespace {
// True when the state asks for a plain custom colour: a colour is set and the scheme name is the
// one that a custom scheme of that colour reports. The nucleic-acid functions then return false
// and paint nothing.
bool CustomColorRuleHolds(const ColoringState& state)
{
    return state.IsColorDefined() && state.GetScheme() == CustomColorScheme(state.GetColor()).GetName();
}
} // namespace

bool ApplyNucleicAcidChainColorScheme(TreeRoot* root, const NucleicAcidChain* chain, ColoringState& state)
{
    // The null test also covers entries of another type, which the collection overload passes in
    // as null after its cast.
    if (!chain || CustomColorRuleHolds(state)) return false;
    OrdCollection nucleotides;
    ChildIterator children(chain, NucleicAcid::classType);
    while (Object* nucleotide = children.GetNext()) nucleotides.Add(nucleotide);
    // A chain without nucleotides reports false, so it does not count as painted.
    if (nucleotides.IsEmpty()) return false;
    const CString name = state.GetScheme();
    const Ostrel::ObjectId none;
    // The schemes go to the nucleotides and not to the chain object itself.
    if (EqualsNoCase(name, "Residue")) ColorSchemeNucleicAcid(none).ApplyScheme(nucleotides, true);
    else if (EqualsNoCase(name, "Base Type")) ColorSchemeBaseType(none).ApplyScheme(nucleotides, true);
    else {
        // Runs once per chain, so after several chains the state holds the property list of the
        // last chain that got this far.
        const CString property = FindMappableProperty(root, nucleotides, Residue::classType, state, name);
        if (!property.IsEmpty()) ColorMapColorScheme(property, state.GetColorMap(), none).ApplyScheme(nucleotides, true);
        else ColorSchemeNamed(name, none).ApplyScheme(nucleotides, true);
    }
    return true;
}

bool ApplyNucleicAcidChainColorScheme(TreeRoot* root, const OrdCollection& chains, ColoringState& state)
{
    if (chains.IsEmpty() || CustomColorRuleHolds(state)) return false;
    bool any = false;
    // The call stands on the right of `|=`, which does not short-circuit, so later chains are
    // still painted after one has succeeded. The result is true if at least one chain was painted.
    for (int i = 0; i < chains.GetSize(); ++i)
        any |= ApplyNucleicAcidChainColorScheme(root, ModelCast<NucleicAcidChain>(chains.GetAt(i)), state);
    return any;
}

// ---------------------------------------------------------------- binding sites

bool ApplyBindingSiteColorScheme(TreeRoot*, const OrdCollection& sites, ColoringState& state)
{
    if (sites.IsEmpty()) return false;
    const CString name = state.GetScheme();
    const Ostrel::ObjectId none;
    if (EqualsNoCase(name, "Partition")) ColorSchemePartition(none).ApplyScheme(sites, true);
    else if (EqualsNoCase(name, "Points")) ColorSchemePoints(none).ApplyScheme(sites, true);
    else if (EqualsNoCase(name, "Site")) ColorSchemeSite(none).ApplyScheme(sites, true);
    else return false;
    return true;
}

// ---------------------------------------------------------------- isosurfaces and surfaces

bool ApplyIsosurfaceColorScheme(TreeRoot* root, const OrdCollection& isosurfaces, const CString& grid,
                                ColoringState& state)
{
    if (isosurfaces.IsEmpty()) return false;
    bool applied = false;
    for (int i = 0; i < isosurfaces.GetSize(); ++i) {
        Object* iso = isosurfaces.GetAt(i);
        // Isosurfaces take the grid scheme only. With any other scheme name each entry is skipped
        // and the function returns false.
        if (!iso || state.GetScheme().CompareNoCase(GridColorScheme::GetColorSchemeName()) != 0) continue;
        VolumeWrapper wrapper;
        // The wrapper only receives the lookup result; what counts is that the grid exists, since
        // the scheme is built from its name.
        if (!GridColorSchemes::FindNamedGrid(root, grid, wrapper)) continue;
        GridColorScheme(state.GetColorMap(), grid).ApplyScheme(iso, true);
        applied = true;
    }
    return applied;
}

// The four fixed schemes are applied to the whole collection and give true. Any other name is
// decided surface by surface, because each surface has its own context atoms and so possibly its
// own properties.
bool ApplySurfaceColorScheme(TreeRoot* root, const OrdCollection& surfaces, const CString& grid, ColoringState& state)
{
    if (surfaces.IsEmpty()) return false;
    const CString name = state.GetScheme();
    const Ostrel::ObjectId none;
    if (EqualsNoCase(name, "Atom Charge")) ColorSchemeAtomCharge(state.GetColorMap(), none).ApplyScheme(surfaces, true);
    else if (EqualsNoCase(name, "Interpolated Charge"))
        ColorSchemeElectrostaticPotential(state.GetColorMap(), none).ApplyScheme(surfaces, true);
    else if (EqualsNoCase(name, "Atom Color")) ColorSchemeSurfaceAtomColor(none).ApplyScheme(surfaces, true);
    else if (EqualsNoCase(name, "Parent Color")) ColorSchemeSurfaceParentColor(none).ApplyScheme(surfaces, true);
    else {
        // True only when a surface took a property or grid scheme; the others keep their colours.
        bool applied = false;
        for (int i = 0; i < surfaces.GetSize(); ++i) {
            SolidSurface* surface = ModelCast<SolidSurface>(surfaces.GetAt(i));
            if (!surface) continue;
            OrdCollection atoms;
            // The surface is judged by the atoms it belongs to, so the same name may match a
            // property on one surface and none on the next.
            surface->GetContextAtoms(atoms);
            CStringArray properties;
            // Also refills the state's two scheme lists for each surface; only the property list
            // is kept local.
            ColorMappablePropertyListAssembler(root, atoms, ClassTypeArray())
                .Assemble(state.GetSchemeList(), state.GetColorMappableSchemeList(), properties);
            CString match;
            for (const CString& p : properties)
                if (p.CompareNoCase(name) == 0) {
                    match = p;
                    break;
                }
            if (!match.IsEmpty()) {
                // The range comes from this surface's atoms alone and must be ready before the
                // colour map is read. With several surfaces it is worked out anew for each.
                if (state.CheckAutoCalculateMinMaxValues()) state.CalculateMinMaxColorMappingValues(atoms);
                AtomicColorScheme(state.GetColorMap(), match).ApplyScheme(surface, true);
                applied = true;
                // A matching property wins over the grid scheme, which is not tried for this
                // surface any more.
                continue;
            }
            VolumeWrapper wrapper;
            // The name is tested first, so the grid is looked up only when the grid scheme was
            // asked for. A missing grid leaves the surface unchanged.
            if (name.CompareNoCase(GridColorScheme::GetColorSchemeName()) == 0 &&
                GridColorSchemes::FindNamedGrid(root, grid, wrapper)) {
                // The scheme is stored on the surface directly instead of going through
                // ApplyScheme, and the mesh is then flagged for recolouring.
                surface->SetColorSchemeWrapper(ColorSchemeWrapper(GridColorScheme(state.GetColorMap(), grid)), true);
                surface->SetRecolorMesh(true);
                applied = true;
            }
        }
        return applied;
    }
    return true;
}

} // namespace Veltrane_Commands::Coloring
