/*
 * Restyles solid surfaces: Execute visits the applicable surfaces and, for each, sets the style,
 * picks one source of colour and then writes the remaining settings. Colour is resolved in steps,
 * from a custom colour through the four built-in surface schemes to an atom property and finally a
 * volume grid. SetInitialValues goes the other way, comparing the document's surfaces and keeping
 * the values they share. The grid path depends on shared state: the grid name, the colour map and
 * a flag telling whether the caller supplied that map. Grid work itself is delegated to
 * GridColoring.
 */
#include "styles/CmdDisplayStyleSurface.h"

#include <cmath>

#include "framework/detail/CommandSupport.h"
#include "framework/detail/SharedValue.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/presentation/ColorSchemes.h"
#include "platform/model/surfaces/SurfaceColorSchemes.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/model/surfaces/VolumeWrapper.h"
#include "platform/utils/StringUtils.h"
#include "styles/GridColoring.h"

namespace Veltrane_Commands {

using detail::ModelCast;

using Veltrane::ColorMapParameters;
using Veltrane::ColorSchemeWrapper;
using Veltrane::OrdCollection;
using Veltrane::SolidSurface;
using Veltrane::TreeRoot;

IMPLEMENT_DYNAMIC(CmdDisplayStyleSurface, CmdDisplayStyle)

namespace {

// The four surface scheme names, indexed by CmdDisplayStyleSurface::ColorScheme.
const char* const kSchemeNames[] = {"Atom Charge", "Atom Color", "Interpolated Charge", "Parent Color"};

// The finite test is needed for infinity, which would pass the comparison with zero. NaN fails
// either test.
bool IsGoodProbeRadius(double radius) { return std::isfinite(radius) && radius > 0.0; }

} // namespace

CmdDisplayStyleSurface::CmdDisplayStyleSurface() { SetStyle(SolidSurface::StyleSolvent); }

CmdDisplayStyleSurface::CmdDisplayStyleSurface(SolidSurface::SurfaceStyle style) { SetStyle(style); }

// An empty grid name means that none was given, so the grid stays undefined instead of being
// defined as empty.
CmdDisplayStyleSurface::CmdDisplayStyleSurface(ColorScheme scheme, const CString& gridName)
{
    SetStyle(SolidSurface::StyleSolvent);
    SetSchemeName(GetColorSchemeName(scheme));
    if (!gridName.IsEmpty()) SetGrid(gridName);
}

// The scheme name is stored as given and is not checked here. It is resolved when the command
// runs, where a name that matches nothing leaves the colouring unchanged.
CmdDisplayStyleSurface::CmdDisplayStyleSurface(const CString& schemeName, SpectrumType spectrum, int bands, float min,
                                               float max, bool clip, const CString& gridName)
    : CmdDisplayStyle(spectrum, bands, min, max, clip)
{
    SetStyle(SolidSurface::StyleSolvent);
    SetSchemeName(schemeName);
    if (!gridName.IsEmpty()) SetGrid(gridName);
}

// Not a plain member copy. The colour map is copied but marked as not given, and the validity
// flags start from fixed values instead of those of `other`. Copy goes through here, so a copied
// command does not present its map as one supplied by the caller.
CmdDisplayStyleSurface::CmdDisplayStyleSurface(const CmdDisplayStyleSurface& other)
    : CmdDisplayStyle(other), transparent_(other.transparent_), wireMesh_(other.wireMesh_),
      probeRadius_(other.probeRadius_), grid_(other.grid_), gridDefined_(other.gridDefined_),
      gridList_(other.gridList_), colorMap_(other.colorMap_), colorMapGiven_(false), colorSchemeValid_(true),
      gridValid_(false), displayStyleValid_(true), probeRadiusValid_(true),
      transparencyLevel_(other.transparencyLevel_), backSideColorEnabled_(other.backSideColorEnabled_),
      backSideColor_(other.backSideColor_), displayLegend_(other.displayLegend_),
      backSideTransparencyEnabled_(other.backSideTransparencyEnabled_),
      backSideTransparency_(other.backSideTransparency_)
{
}

CmdDisplayStyleSurface::~CmdDisplayStyleSurface() = default;

// Differs from the copy constructor: the flag for a given colour map is carried over, while the
// grid name list and the validity flags of the target stay as they are. A new field has to be
// added in both places.
CmdDisplayStyleSurface& CmdDisplayStyleSurface::operator=(const CmdDisplayStyleSurface& other)
{
    if (&other == this) return *this;
    transparent_ = other.transparent_;
    wireMesh_ = other.wireMesh_;
    probeRadius_ = other.probeRadius_;
    grid_ = other.grid_;
    gridDefined_ = other.gridDefined_;
    colorMap_ = other.colorMap_;
    colorMapGiven_ = other.colorMapGiven_;
    transparencyLevel_ = other.transparencyLevel_;
    backSideColorEnabled_ = other.backSideColorEnabled_;
    backSideColor_ = other.backSideColor_;
    displayLegend_ = other.displayLegend_;
    backSideTransparencyEnabled_ = other.backSideTransparencyEnabled_;
    backSideTransparency_ = other.backSideTransparency_;
    CmdDisplayStyle::operator=(other);
    return *this;
}

Veltrane::Command* CmdDisplayStyleSurface::Copy() const { return new CmdDisplayStyleSurface(*this); }

CString CmdDisplayStyleSurface::GetColorSchemeName(ColorScheme scheme)
{
    const int index = int(scheme);
    // A value outside the table gives an empty name, which ApplyColoring treats as no scheme. For
    // example, 3 gives "Parent Color" and 4 gives an empty string.
    return index >= 0 && index < int(std::size(kSchemeNames)) ? CString(kSchemeNames[index]) : CString();
}

bool CmdDisplayStyleSurface::ValidateProbeRadius(double radius)
{
    // Both ends of the range are allowed. NaN fails the comparisons and is reported as invalid.
    return radius >= GetProbeRadiusMinimum() && radius <= GetProbeRadiusMaximum();
}

CmdDisplayStyleSurface* CmdDisplayStyleSurface::Create(const char* text)
{
    Parameters p;
    ParseParameters(text, p);
    // A style word wins over a scheme clause. A scheme without a style is given the word
    // "ColorScheme", so both kinds of text pass through the same chain of comparisons.
    const CString word = p.styleDefined ? p.style : p.schemeDefined ? CString("ColorScheme") : CString();
    // The constructor has already set the solvent style, so an unknown or absent word still yields
    // a usable command. The caller owns the result.
    auto* command = new CmdDisplayStyleSurface();
    if (word.CompareNoCase("None") == 0) {
        command->SetStyle(SolidSurface::StyleNone);
    } else if (word.CompareNoCase("Solvent") == 0) {
        command->SetStyle(SolidSurface::StyleSolvent);
    } else if (word.CompareNoCase("Soft") == 0) {
        command->SetStyle(SolidSurface::StyleSoft);
    } else if (word.CompareNoCase("VDW") == 0) {
        command->SetStyle(SolidSurface::StyleVDW);
    } else if (word.CompareNoCase("ColorScheme") == 0) {
        command->SetSchemeName(p.scheme);
        if (p.gridDefined) command->grid_ = p.grid;
        command->ApplySchemeClause(p);
    }
    return command;
}

bool CmdDisplayStyleSurface::IsSuitable(const Veltrane::ChemDoc* doc) const
{
    const TreeRoot* root = detail::RootOf(doc);
    return root && root->CheckTypeApplicable(SolidSurface::classType, 1, TreeRoot::NoLimit, 0);
}

Veltrane::Command::HowBadly CmdDisplayStyleSurface::WantsCheckpoint() const { return CheckpointIfCostly; }

void CmdDisplayStyleSurface::SetDisplayLegend(bool on)
{
    displayLegend_.Set(on);
}

void CmdDisplayStyleSurface::SetWireMesh(bool on)
{
    wireMesh_.Set(on);
}

void CmdDisplayStyleSurface::SetProbeRadius(double radius)
{
    probeRadius_.Set(radius);
}

void CmdDisplayStyleSurface::SetGrid(const CString& grid)
{
    grid_ = grid;
    gridDefined_ = true;
}

void CmdDisplayStyleSurface::SetColorMap(const GraphicsCore::ColorMap& map)
{
    colorMap_ = map;
    // Remembered so that ApplyGridColorScheme can tell a map supplied by the caller from one that
    // is merely left in the field.
    colorMapGiven_ = true;
}

void CmdDisplayStyleSurface::SetBackSideColorEnabled(bool on)
{
    backSideColorEnabled_.Set(on);
}

void CmdDisplayStyleSurface::SetBackSideColor(const Common::Color& color)
{
    backSideColor_.Set(color);
}

void CmdDisplayStyleSurface::SetBackSideTransparencyEnabled(bool on)
{
    backSideTransparencyEnabled_.Set(on);
}

void CmdDisplayStyleSurface::SetBackSideTransparency(float level)
{
    backSideTransparency_.Set(level);
}

void CmdDisplayStyleSurface::UseGridColors(const CString& gridName, const ColorMapParameters& parameters)
{
    // The grid is stored first because UseGridScheme is handed the command and the parameters but
    // no grid name.
    SetGrid(gridName);
    GridColoring::UseGridScheme(*this, parameters);
}

void CmdDisplayStyleSurface::FillColorMap(const Veltrane::VolumeWrapper& grid, GraphicsCore::ColorMap& map) const
{
    GridColoring::FillColorMap(grid, map);
}

void CmdDisplayStyleSurface::FillColorMap(const Veltrane::Object* object, const CString&, GraphicsCore::ColorMap& map) const
{
    // The command's own grid name is used; the unnamed string argument has no effect.
    GridColoring::FillColorMap(object, grid_, map);
}

// Prepares the colour map and then attaches the grid scheme to the surface. A null surface, or a
// map that cannot be prepared, gives false before anything is attached.
bool CmdDisplayStyleSurface::ApplyGridColorScheme(Veltrane::Object* root, SolidSurface* surface)
{
    if (!surface || !GridColoring::PrepareColorMap(root, grid_, colorMapGiven_, colorMap_)) return false;
    GridColoring::AttachScheme(*surface, GetColorMapParameters(), grid_);
    return true;
}

bool CmdDisplayStyleSurface::Execute(Veltrane::ChemDoc* doc)
{
    TreeRoot* root = detail::RootOf(doc);
    // Without a tree there is nothing to style, and the command still reports success.
    if (!root) return true;
    OrdCollection surfaces;
    root->GetApplicableObjects(surfaces, SolidSurface::classType, false);
    for (Veltrane::Object* object : surfaces) {
        auto* surface = ModelCast<SolidSurface>(object);
        if (!surface) continue;
        // A surface that monitors no items keeps its display style, though its colouring and other
        // settings are still applied. SetInitialValues makes the same distinction when it clears
        // the validity flags.
        if (IsStyleDefined() && surface->GetNumItemsMonitoring() > 0) surface->SetDisplayStyle(int(GetStyle()), true);
        ApplyColoring(*root, *surface);
        ApplySettings(*surface);
    }
    return true;
}

// Chooses a single colour source for the surface. A custom colour ends the search, and an empty
// scheme name leaves the present colouring alone. The four built-in names are compared without
// regard to case, and any other name goes on to ApplyPropertyOrGrid.
void CmdDisplayStyleSurface::ApplyColoring(TreeRoot& root, SolidSurface& surface)
{
    if (IsColorDefined()) {
        Veltrane::CustomColorScheme(GetColor()).ApplyScheme(&surface, true);
        UpdateUpdateHint(HintColors, false);
        return;
    }
    const CString scheme = GetSchemeName();
    if (scheme.IsEmpty()) return;
    const Ostrel::ObjectId none = Ostrel::NullObjectId;
    std::unique_ptr<Veltrane::ColorScheme> surfaceScheme;
    // Only the two charge schemes make use of colour-map parameters. Without a defined mapping
    // they are built from the null object id, as the two colour schemes are in either case.
    const bool mapped = IsColorMappingDefined();
    if (scheme.CompareNoCase(kSchemeNames[AtomCharge]) == 0)
        surfaceScheme = mapped ? std::make_unique<Veltrane::ColorSchemeAtomCharge>(GetColorMapParameters())
                               : std::make_unique<Veltrane::ColorSchemeAtomCharge>(none);
    else if (scheme.CompareNoCase(kSchemeNames[InterpolatedCharge]) == 0)
        surfaceScheme = mapped ? std::make_unique<Veltrane::ColorSchemeElectrostaticPotential>(GetColorMapParameters())
                               : std::make_unique<Veltrane::ColorSchemeElectrostaticPotential>(none);
    else if (scheme.CompareNoCase(kSchemeNames[AtomColor]) == 0)
        surfaceScheme = std::make_unique<Veltrane::ColorSchemeSurfaceAtomColor>(none);
    else if (scheme.CompareNoCase(kSchemeNames[ParentColor]) == 0)
        surfaceScheme = std::make_unique<Veltrane::ColorSchemeSurfaceParentColor>(none);
    // No scheme object was built, so the name is none of the four and may still be an atom
    // property or the grid scheme.
    if (!surfaceScheme) {
        ApplyPropertyOrGrid(root, surface, scheme);
        return;
    }
    surface.SetColorSchemeWrapper(ColorSchemeWrapper(*surfaceScheme), true);
    surfaceScheme->ApplyScheme(&surface, true);
    UpdateUpdateHint(HintColors, false);
}

// Looks for the name among the mappable properties of the surface's atoms first, so a property
// would win over the grid scheme if their names were equal. A name that is neither changes nothing
// and raises no hint.
void CmdDisplayStyleSurface::ApplyPropertyOrGrid(TreeRoot& root, SolidSurface& surface, const CString& scheme)
{
    OrdCollection atoms;
    surface.GetContextAtoms(atoms);
    // Must run before the names are fetched, since the list depends on the atoms of this surface.
    MakeColorMappablePropertiesList(atoms, Veltrane::ClassTypeArray());
    const CStringArray& properties = GetColorMappablePropertyNames();
    for (int i = 0; i < properties.GetSize(); ++i) {
        // Property names are compared exactly, whereas the grid scheme's name below is compared
        // without regard to case.
        if (properties[i] != scheme) continue;
        // The range is taken from this surface's atoms, so two surfaces coloured by the same
        // property can get different scales. It has to be computed before GetColorMapParameters is
        // read on the next line.
        if (GetAutoMinMax()) CalculateMinMaxColorMappingValues(atoms);
        Veltrane::AtomicColorScheme(GetColorMapParameters(), scheme).ApplyScheme(&surface, true);
        UpdateUpdateHint(HintColors, false);
        return;
    }
    if (scheme.CompareNoCase(Veltrane::GridColorScheme::GetColorSchemeName()) != 0) return;
    ApplyGridColorScheme(&root, &surface);
    UpdateUpdateHint(HintColors, false);
    surface.SetRecolorMesh(true);
}

// Transparency, its level and the legend are written on each run, defined or not. The other
// settings are skipped while undefined, so the surface keeps its own values for them.
void CmdDisplayStyleSurface::ApplySettings(SolidSurface& surface) const
{
    surface.SetTransparent(transparent_);
    surface.SetTransparencyLevel(transparencyLevel_);
    if (wireMesh_.IsDefined()) surface.SetDisplayAsWireMesh(wireMesh_.Get());
    // A radius that is no finite positive number would leave nothing to build a surface from.
    if (probeRadius_.IsDefined() && IsGoodProbeRadius(probeRadius_.Get())) surface.SetProbeRadius(probeRadius_.Get());
    if (backSideColorEnabled_.IsDefined()) {
        surface.SetBackSideColorEnabled(backSideColorEnabled_.Get());
        // The colour counts only together with the switch. With the switch defined as off, or not
        // defined at all, a defined back-side colour is not written. Back-side transparency below
        // follows the same pattern.
        if (backSideColorEnabled_.Get() && backSideColor_.IsDefined()) surface.SetBackSideColor(backSideColor_.Get());
    }
    surface.SetDisplayLegend(displayLegend_.Get());
    if (backSideTransparencyEnabled_.IsDefined()) {
        surface.SetBackSideTransparencyEnabled(backSideTransparencyEnabled_.Get());
        if (backSideTransparencyEnabled_.Get() && backSideTransparency_.IsDefined())
            surface.SetBackSideTransparencyLevel(backSideTransparency_.Get());
    }
}

void CmdDisplayStyleSurface::SetInitialValues(const TreeRoot* root)
{
    // The constructors define a style. It has to be cleared first, or surfaces with mixed styles
    // would leave that one defined as if they shared it.
    UndefineStyle();
    Veltrane::GridColorSchemes::GetGridNameList(root, gridList_);
    Veltrane::StringUtils::RemoveDuplicateStrings(gridList_);
    OrdCollection surfaces;
    if (root) root->GetApplicableObjects(surfaces, SolidSurface::classType, false);
    SetObjectList(surfaces);

    OrdCollection atoms;
    // One tracker per setting: Start takes the first surface's value and Meet compares the later
    // ones with it. With probe radii 1.4, 1.4 and 2.0 the radius is not shared, so none is set at
    // the end.
    detail::SharedValue<int> style;
    detail::SharedValue<Common::Color> color, backColor;
    detail::SharedValue<CString> gridName;
    detail::SharedValue<double> probe;
    detail::SharedValue<bool> transparent, wireMesh, backColorEnabled, backTransparencyEnabled;
    detail::SharedValue<float> level, backLevel;
    detail::SharedValue<ColorSchemeWrapper> scheme;
    bool legend = false, first = true;
    // These describe the first surface's scheme alone. That is enough, because they are used later
    // only when all surfaces share that scheme.
    bool colorMapScheme = false, gridScheme = false, atomicScheme = false;

    for (Veltrane::Object* object : surfaces) {
        const auto* s = ModelCast<SolidSurface>(object);
        if (!s) continue;
        s->GetContextAtoms(atoms);
        s->GetColorSchemes(GetSchemeList());
        s->GetColorMapSchemes(GetColorMappableSchemeNames());
        const CString grid = Veltrane::GridColorSchemes::GetGridName(s);
        if (first) {
            style.Start(s->GetDisplayStyle());
            color.Start(s->GetColor());
            gridName.Start(grid);
            // An empty name means that the first surface has no grid, so there is no grid name to
            // share from the start.
            gridName.shared = !grid.IsEmpty();
            probe.Start(s->GetProbeRadius());
            transparent.Start(s->GetTransparent());
            level.Start(s->GetTransparencyLevel());
            wireMesh.Start(s->GetDisplayAsWireMesh());
            backColorEnabled.Start(s->GetBackSideColorEnabled());
            backColor.Start(s->GetBackSideColor());
            backTransparencyEnabled.Start(s->GetBackSideTransparencyEnabled());
            backLevel.Start(s->GetBackSideTransparencyLevel());
            legend = s->GetDisplayLegend();
            // Without a valid scheme on the first surface the tracker is not started, and no
            // scheme is taken from that surface.
            if (s->HasValidColorScheme()) {
                scheme.Start(s->GetColorSchemeWrapper());
                colorMapScheme = s->IsColorSchemeA(Veltrane::ColorMapColorSchemeBase::classType);
                gridScheme = s->IsColorSchemeA(Veltrane::GridColorScheme::classType);
                atomicScheme = s->IsColorSchemeA(Veltrane::AtomicColorScheme::classType);
            }
            first = false;
        } else {
            style.Meet(s->GetDisplayStyle());
            color.Meet(s->GetColor());
            gridName.Meet(grid);
            probe.Meet(s->GetProbeRadius());
            transparent.Meet(s->GetTransparent());
            level.Meet(s->GetTransparencyLevel());
            wireMesh.Meet(s->GetDisplayAsWireMesh());
            backColorEnabled.Meet(s->GetBackSideColorEnabled());
            backColor.Meet(s->GetBackSideColor());
            backTransparencyEnabled.Meet(s->GetBackSideTransparencyEnabled());
            backLevel.Meet(s->GetBackSideTransparencyLevel());
            // The legend ends up on only when all surfaces show it. If one differs from the first,
            // the result is off, whichever of them had it on.
            if (s->GetDisplayLegend() != legend) legend = false;
            scheme.Meet(s->GetColorSchemeWrapper());
        }
        // One surface that monitors nothing is enough to clear the three flags. Nothing in this
        // method raises them again, so the test on the style flag merely saves repeated work.
        if (displayStyleValid_ && s->GetNumItemsMonitoring() < 1)
            colorSchemeValid_ = displayStyleValid_ = probeRadiusValid_ = false;
    }
    // The loop asks each surface for its schemes, so surfaces of the same kind can contribute the
    // same names.
    Veltrane::StringUtils::RemoveDuplicateStrings(GetSchemeList());
    MakeColorMappablePropertiesList(atoms, Veltrane::ClassTypeArray());
    // No surface was found, so the trackers are unused and the settings keep their values, apart
    // from the style cleared above and the grid flags when no grid exists.
    if (first) {
        if (gridList_.GetSize() == 0) gridValid_ = gridDefined_ = false;
        return;
    }

    // Points into `scheme`, which must stay alive and unchanged while this pointer is in use.
    const Veltrane::ColorScheme* sharedScheme = scheme.shared ? scheme.value.GetColorScheme() : nullptr;
    // A shared custom scheme is not offered by name. The shared colour, if there is one, is still
    // set through SetColor.
    if (sharedScheme && sharedScheme->GetClassType() == Veltrane::ColorSchemeSurfaceCustom::classType) sharedScheme = nullptr;
    if (style.shared) SetStyle(style.value);
    if (probe.shared) SetProbeRadius(probe.value);
    if (transparent.shared) transparent_ = transparent.value;
    if (level.shared) transparencyLevel_ = level.value;
    if (wireMesh.shared) SetWireMesh(wireMesh.value);
    if (color.shared) SetColor(color.value);
    if (sharedScheme) SetSchemeName(sharedScheme->GetName());
    if (gridName.shared && !gridName.value.IsEmpty()) SetGrid(gridName.value);
    // Has to follow SetGrid, which would otherwise mark the grid as defined again although the
    // list offers none.
    if (gridList_.GetSize() == 0) gridValid_ = gridDefined_ = false;
    // The type flags guard the cast: a scheme that is not based on a colour map has no parameters
    // to read, and the cast itself does not check.
    if (sharedScheme && (gridScheme || atomicScheme || colorMapScheme))
        SetColorMapParameters(static_cast<const Veltrane::ColorMapColorSchemeBase*>(sharedScheme)->GetColorMapParameters());
    if (backColorEnabled.shared) SetBackSideColorEnabled(backColorEnabled.value);
    if (backColor.shared) SetBackSideColor(backColor.value);
    if (backTransparencyEnabled.shared) SetBackSideTransparencyEnabled(backTransparencyEnabled.value);
    if (backLevel.shared) SetBackSideTransparency(backLevel.value);
    // Unlike the shared values above, the legend is set whether or not the surfaces agree, with
    // disagreement counting as off.
    SetDisplayLegend(legend);
}

} // namespace Veltrane_Commands
