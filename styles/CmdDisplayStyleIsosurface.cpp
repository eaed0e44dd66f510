/*
 * Applies display settings to isosurfaces, including colouring by the values of another grid.
 * Setters store a value and mark it as defined; Execute hands each applicable isosurface to Apply,
 * which writes the defined ones into its display settings. Colouring by grid depends on several
 * members together: the scheme name, the colour map parameters, grid_, and the colour map with its
 * given flag, all of which meet in ApplyGridColorScheme. SetInitialValues fills the command from
 * the chosen isosurfaces and lists the grids that can be offered for colouring.
 */
#include "styles/CmdDisplayStyleIsosurface.h"

#include <unordered_set>

#include "framework/detail/CommandSupport.h"
#include "framework/detail/SharedValue.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/presentation/ColorSchemes.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/surfaces/SurfaceColorSchemes.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/model/surfaces/VolumeWrapper.h"
#include "platform/utils/StringUtils.h"
#include "styles/GridColoring.h"

namespace Veltrane_Commands {

using detail::Descendants;
using detail::ModelCast;

using Veltrane::ColorMapParameters;
using Veltrane::IsosurfaceDisplay;
using Veltrane::IsosurfaceObject;
using Veltrane::OrdCollection;
using Veltrane::TreeRoot;

IMPLEMENT_DYNAMIC(CmdDisplayStyleIsosurface, CmdDisplayStyle)

CmdDisplayStyleIsosurface::CmdDisplayStyleIsosurface() = default;

CmdDisplayStyleIsosurface::CmdDisplayStyleIsosurface(const CmdDisplayStyleIsosurface& other)
    : CmdDisplayStyle(other), lineWidth_(other.lineWidth_), transparent_(other.transparent_),
      isovalue_(other.isovalue_), boundary_(other.boundary_), volumetric_(other.volumetric_),
      histogramCounts_(other.histogramCounts_), histogramMinimum_(other.histogramMinimum_),
      histogramMaximum_(other.histogramMaximum_), backSideColorEnabled_(other.backSideColorEnabled_),
      backSideColor_(other.backSideColor_), volumetricDefined_(other.volumetricDefined_),
      histogramDefined_(other.histogramDefined_), gridDefined_(other.gridDefined_), grid_(other.grid_),
      gridList_(other.gridList_), colorMap_(other.colorMap_), colorMapGiven_(false), gridValid_(other.gridValid_)
{
}

CmdDisplayStyleIsosurface::~CmdDisplayStyleIsosurface() = default;

CmdDisplayStyleIsosurface& CmdDisplayStyleIsosurface::operator=(const CmdDisplayStyleIsosurface& other)
{
    if (&other == this) return *this;
    lineWidth_ = other.lineWidth_;
    transparent_ = other.transparent_;
    isovalue_ = other.isovalue_;
    boundary_ = other.boundary_;
    volumetric_ = other.volumetric_;
    histogramCounts_ = other.histogramCounts_;
    histogramMinimum_ = other.histogramMinimum_;
    histogramMaximum_ = other.histogramMaximum_;
    backSideColorEnabled_ = other.backSideColorEnabled_;
    backSideColor_ = other.backSideColor_;
    volumetricDefined_ = other.volumetricDefined_;
    histogramDefined_ = other.histogramDefined_;
    gridDefined_ = other.gridDefined_;
    grid_ = other.grid_;
    colorMap_ = other.colorMap_;
    colorMapGiven_ = other.colorMapGiven_;
    gridValid_ = other.gridValid_;
    CmdDisplayStyle::operator=(other);
    return *this;
}

Veltrane::Command* CmdDisplayStyleIsosurface::Copy() const { return new CmdDisplayStyleIsosurface(*this); }

CmdDisplayStyleIsosurface* CmdDisplayStyleIsosurface::Create(const char* text)
{
    Parameters p;
    ParseParameters(text, p);
    // An explicit style wins over a scheme. Text that gives just a scheme is treated as the word
    // "ColorScheme", and text that gives neither falls through to TriangleMesh below.
    const CString word = p.styleDefined ? p.style : p.schemeDefined ? CString("ColorScheme") : CString();
    auto* command = new CmdDisplayStyleIsosurface();
    // The words are compared without regard to case. A word that matches none of the branches sets
    // neither style nor scheme, yet a command is still returned.
    if (word.IsEmpty() || word.CompareNoCase("TriangleMesh") == 0) {
        command->SetStyle(TriangleMesh);
    } else if (word.CompareNoCase("Off") == 0) {
        command->SetStyle(Off);
    } else if (word.CompareNoCase("Solid") == 0) {
        command->SetStyle(SolidStyle);
    } else if (word.CompareNoCase("QuadMesh") == 0) {
        command->SetStyle(QuadMesh);
    } else if (word.CompareNoCase("Volume") == 0) {
        command->SetStyle(Volume);
    } else if (word.CompareNoCase("ColorScheme") == 0) {
        // This branch sets no style, so a command made from a scheme alone is about colours and
        // not about how the surface is drawn.
        command->SetSchemeName(p.scheme);
        if (p.gridDefined) command->grid_ = p.grid;
        if (p.spectrumDefined)
            command->SetColorMapParameters(ColorMapParameters(p.spectrum, p.clip, p.min, p.max, p.bands));
    }
    return command;
}

bool CmdDisplayStyleIsosurface::IsSuitable(const Veltrane::ChemDoc* doc) const
{
    const TreeRoot* root = detail::RootOf(doc);
    // At least one isosurface must be applicable and there is no upper limit. A missing root gives
    // false before the call is reached.
    return root && root->CheckTypeApplicable(IsosurfaceObject::classType, 1, TreeRoot::NoLimit, 0);
}

void CmdDisplayStyleIsosurface::SetLineWidth(float width)
{
    // Set stores the value and also makes IsDefined true, which is what Apply tests. Passing the
    // value already held is therefore not a no-op: it makes Apply write it. The setters for
    // transparency, isovalue, boundary and back side work the same way.
    lineWidth_.Set(width);
}

void CmdDisplayStyleIsosurface::SetTransparent(bool on)
{
    transparent_.Set(on);
}

void CmdDisplayStyleIsosurface::SetIsovalue(float value)
{
    isovalue_.Set(value);
}

void CmdDisplayStyleIsosurface::SetBoundary(bool on)
{
    boundary_.Set(on);
}

void CmdDisplayStyleIsosurface::SetBackSideColor(const Common::Color& color)
{
    backSideColor_.Set(color);
}

void CmdDisplayStyleIsosurface::SetBackSideColorEnabled(bool on)
{
    backSideColorEnabled_.Set(on);
}

void CmdDisplayStyleIsosurface::SetGrid(const CString& grid)
{
    grid_ = grid;
    gridDefined_ = true;
}

void CmdDisplayStyleIsosurface::SetColorMap(const GraphicsCore::ColorMap& map)
{
    colorMap_ = map;
    // Travels with the map to PrepareColorMap and tells it that the map was supplied through this
    // setter.
    colorMapGiven_ = true;
}

void CmdDisplayStyleIsosurface::SetVolumetricDisplayProperties(float value1, float value2, bool flag,
                                                               const Common::ColorArray& colors, float transparencyLevel,
                                                               const std::vector<bool>& switches)
{
    // The braces fill the structure by position, so this order must match its declaration. value1
    // and value2 are both floats, and swapping them would compile without complaint. The structure
    // is replaced as a whole, and Apply copies it as a whole too.
    volumetric_ = {value1, value2, flag, colors, transparencyLevel, switches};
    volumetricDefined_ = true;
}

void CmdDisplayStyleIsosurface::GetVolumetricDisplayProperties(float& value1, float& value2, bool& flag,
                                                               Common::ColorArray& colors, float& transparencyLevel,
                                                               std::vector<bool>& switches) const
{
    // Copies out what is held whether or not volumetricDefined_ is set, so a caller that cares
    // must test for that separately.
    value1 = volumetric_.value1;
    value2 = volumetric_.value2;
    flag = volumetric_.flag;
    colors = volumetric_.colors;
    transparencyLevel = volumetric_.transparencyLevel;
    switches = volumetric_.switches;
}

void CmdDisplayStyleIsosurface::SetHistogramProperties(const Common::LegacyArray<int>& counts, float minimum, float maximum)
{
    // A caller may pass the command's own array to change just the range; the address test then
    // avoids assigning the array to itself.
    if (&counts != &histogramCounts_) histogramCounts_ = counts;
    histogramMinimum_ = minimum;
    histogramMaximum_ = maximum;
    histogramDefined_ = true;
}

void CmdDisplayStyleIsosurface::GetHistogramProperties(Common::LegacyArray<int>& counts, float& minimum, float& maximum) const
{
    counts = histogramCounts_;
    minimum = histogramMinimum_;
    maximum = histogramMaximum_;
}

void CmdDisplayStyleIsosurface::UseGridColors(const CString& gridName, const ColorMapParameters& parameters)
{
    // The name is stored before the command is handed to the helper, so UseGridScheme already
    // finds the new grid in it.
    SetGrid(gridName);
    GridColoring::UseGridScheme(*this, parameters);
}

void CmdDisplayStyleIsosurface::FillColorMap(const Veltrane::VolumeWrapper& grid, GraphicsCore::ColorMap& map) const
{
    GridColoring::FillColorMap(grid, map);
}

void CmdDisplayStyleIsosurface::FillColorMap(const Veltrane::Object* object, const CString&, GraphicsCore::ColorMap& map) const
{
    // The grid comes from grid_, and the string argument is unnamed because it is not used. Call
    // SetGrid first to get the map of a different grid.
    GridColoring::FillColorMap(object, grid_, map);
}

// Returns false, with no scheme applied, when there is no isosurface or the colour map cannot be
// prepared. The null test has to come first so that no map is prepared for nothing.
bool CmdDisplayStyleIsosurface::ApplyGridColorScheme(Veltrane::Object* root, IsosurfaceObject* isosurface)
{
    if (!isosurface || !GridColoring::PrepareColorMap(root, grid_, colorMapGiven_, colorMap_)) return false;
    Veltrane::GridColorScheme(GetColorMapParameters(), grid_).ApplyScheme(isosurface, true);
    return true;
}

bool CmdDisplayStyleIsosurface::Execute(Veltrane::ChemDoc* doc)
{
    TreeRoot* root = detail::RootOf(doc);
    // Without a root there is nothing to change, and the command still reports success.
    if (!root) return true;
    OrdCollection isosurfaces;
    root->GetApplicableObjects(isosurfaces, IsosurfaceObject::classType, false);
    for (Veltrane::Object* object : isosurfaces)
        if (auto* isosurface = ModelCast<IsosurfaceObject>(object)) Apply(*root, *isosurface);
    return true;
}

// Writes the defined settings into one isosurface. The display reference gives access to the
// isosurface's own settings, so the assignments take effect at once and no store step follows.
void CmdDisplayStyleIsosurface::Apply(TreeRoot& root, IsosurfaceObject& isosurface)
{
    IsosurfaceDisplay& display = isosurface.DisplaySettings();
    if (lineWidth_.IsDefined()) display.lineWidth = lineWidth_.Get();
    if (transparent_.IsDefined()) display.transparent = transparent_.Get();
    if (isovalue_.IsDefined()) display.isovalue = isovalue_.Get();
    if (IsStyleDefined()) {
        isosurface.SetDisplayStyle(int(GetStyle()), true);
        // For a solid surface the level is taken from volumetric_ even when volumetricDefined_ is
        // false. SetInitialValues relies on this, since it fills in that one field for several
        // solid isosurfaces without defining the rest.
        if (GetStyle() == SolidStyle) display.transparencyLevel = volumetric_.transparencyLevel;
    }
    if (boundary_.IsDefined()) display.boundary = boundary_.Get();
    if (backSideColorEnabled_.IsDefined()) {
        display.backSideColorEnabled = backSideColorEnabled_.Get();
        // The back colour is written when the back side is being switched on and a colour is
        // defined. Switching it off leaves the stored colour in place, so it is still there when
        // the back side is enabled again.
        if (backSideColorEnabled_.Get() && backSideColor_.IsDefined()) display.backSideColor = backSideColor_.Get();
    }
    if (volumetricDefined_) {
        display.volumetric = volumetric_;
        UpdateUpdateHint(HintColors, false);
    }
    // A custom colour excludes the grid scheme: with both present, just the colour is applied. A
    // scheme with any other name than the grid scheme's has no effect here.
    if (IsColorDefined()) {
        Veltrane::CustomColorScheme(GetColor()).ApplyScheme(&isosurface, true);
        UpdateUpdateHint(HintColors, false);
    } else if (GetSchemeName().CompareNoCase(Veltrane::GridColorScheme::GetColorSchemeName()) == 0) {
        // The result is not examined, so the colour hint is raised even if the grid could not be
        // used.
        ApplyGridColorScheme(&root, &isosurface);
        UpdateUpdateHint(HintColors, false);
    }
}

// Reads the chosen isosurfaces in two passes: first the grids on offer, then the values they
// share. A null root leaves the selection empty, and the object list is then set to an empty one.
void CmdDisplayStyleIsosurface::SetInitialValues(const TreeRoot* root)
{
    OrdCollection chosen;
    if (root) root->GetApplicableObjects(chosen, IsosurfaceObject::classType, false);
    SetObjectList(chosen);

    // The grids of the other isosurfaces, by which the chosen ones can be coloured.
    std::unordered_set<const Veltrane::VolumeGrid*> chosenVolumes;
    // The cast is unchecked and relies on GetApplicableObjects returning nothing but isosurfaces
    // for this class type. An isosurface without a volume puts a null pointer into the set, which
    // also excludes the others without a volume below.
    for (Veltrane::Object* o : chosen) chosenVolumes.insert(static_cast<IsosurfaceObject*>(o)->GetVolume());
    if (root) {
        for (const IsosurfaceObject* other : Descendants<IsosurfaceObject>(root)) {
            // If the chosen surface shows volume A, another surface on A is skipped, while one on
            // volume B is listed under its label. Unlabelled surfaces are left out because the
            // label is the name by which a grid is picked.
            if (chosenVolumes.count(other->GetVolume()) || other->GetLabel().IsEmpty()) continue;
            gridList_.Add(other->GetLabel());
        }
    }
    // Several isosurfaces can carry the same label, and each label should be offered once.
    Veltrane::StringUtils::RemoveDuplicateStrings(gridList_);

    // Start takes the value of the first isosurface and Meet compares each later one with it.
    // Values still shared after the loop are passed to the setters; the others are not set.
    detail::SharedValue<float> lineWidth, isovalue;
    detail::SharedValue<bool> transparent, boundary, backEnabled;
    detail::SharedValue<Common::Color> color, backColor;
    detail::SharedValue<int> style;
    detail::SharedValue<CString> gridName;
    detail::SharedValue<Veltrane::ColorSchemeWrapper> scheme;
    bool gridScheme = false;
    IsosurfaceDisplay first;
    const IsosurfaceObject* firstIsosurface = nullptr;

    for (Veltrane::Object* o : chosen) {
        const auto* iso = static_cast<const IsosurfaceObject*>(o);
        const IsosurfaceDisplay d = iso->GetDisplaySettings();
        const CString grid = Veltrane::GridColorSchemes::GetGridName(iso);
        if (!firstIsosurface) {
            firstIsosurface = iso;
            first = d;
            lineWidth.Start(d.lineWidth);
            transparent.Start(d.transparent);
            isovalue.Start(d.isovalue);
            color.Start(iso->GetColor());
            style.Start(iso->GetDisplayStyle());
            boundary.Start(d.boundary);
            backEnabled.Start(d.backSideColorEnabled);
            backColor.Start(d.backSideColor);
            gridName.Start(grid);
            // An empty name means the first isosurface is not coloured by a grid, so there is no
            // name to share even if all the others are empty as well.
            gridName.shared = !grid.IsEmpty();
            if (iso->HasValidColorScheme()) {
                scheme.Start(iso->GetColorSchemeWrapper());
                // Reading this from the first isosurface is enough, because it is used later only
                // if all of them share the same scheme.
                gridScheme = iso->IsColorSchemeA(Veltrane::GridColorScheme::classType);
            }
            continue;
        }
        lineWidth.Meet(d.lineWidth);
        isovalue.Meet(d.isovalue);
        transparent.Meet(d.transparent);
        if (style.value == SolidStyle && !(d.transparencyLevel == first.volumetric.transparencyLevel))
            transparent.shared = false;
        color.Meet(iso->GetColor());
        style.Meet(iso->GetDisplayStyle());
        boundary.Meet(d.boundary);
        backEnabled.Meet(d.backSideColorEnabled);
        backColor.Meet(d.backSideColor);
        gridName.Meet(grid);
        scheme.Meet(iso->GetColorSchemeWrapper());
    }

    if (firstIsosurface) {
        if (lineWidth.shared) SetLineWidth(lineWidth.value);
        if (transparent.shared) SetTransparent(transparent.value);
        if (isovalue.shared) SetIsovalue(isovalue.value);
        if (color.shared) SetColor(color.value);
        if (style.shared) SetStyle(style.value);
        if (boundary.shared) SetBoundary(boundary.value);
        if (backEnabled.shared) SetBackSideColorEnabled(backEnabled.value);
        if (backColor.shared) SetBackSideColor(backColor.value);
        // The histogram and the volumetric properties are taken over for a single isosurface. If
        // it has no volume, the histogram is still marked as defined, with no counts and a range
        // from 0 to 0.
        if (chosen.GetSize() == 1) {
            float minimum = 0.0f, maximum = 0.0f;
            Common::LegacyArray<int> counts;
            if (const Veltrane::VolumeGrid* volume = firstIsosurface->GetVolume())
                GetVolumeHistogram(*volume, 0, minimum, maximum, 100, counts);
            SetHistogramProperties(counts, minimum, maximum);
            const auto& v = first.volumetric;
            SetVolumetricDisplayProperties(v.value1, v.value2, v.flag, v.colors, v.transparencyLevel, v.switches);
        }
        // Must follow the block above, which replaces volumetric_ as a whole and would overwrite
        // this level. A transparent first surface with level 0.4 gives 0.4, and an opaque one
        // gives 1.0 whatever level it has stored.
        if (style.shared && style.value == SolidStyle)
            volumetric_.transparencyLevel = first.transparent ? first.volumetric.transparencyLevel : 1.0f;
        if (gridName.shared && !gridName.value.IsEmpty()) SetGrid(gridName.value);
    }
    // With no other grid to choose from, colouring by grid is marked as not available. A list with
    // entries leaves the flag as it was.
    if (gridList_.GetSize() == 0) gridValid_ = false;
    if (firstIsosurface && scheme.shared) {
        SetSchemeName(scheme.value.GetColorSchemeName());
        // The flag is what makes the downcast valid: it says the shared scheme is a grid scheme,
        // which carries colour map parameters. Other schemes hand over their name alone.
        if (gridScheme)
            SetColorMapParameters(
                static_cast<const Veltrane::ColorMapColorSchemeBase*>(scheme.value.GetColorScheme())->GetColorMapParameters());
    }
}

} // namespace Veltrane_Commands
