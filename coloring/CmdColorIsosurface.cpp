/*
 * Reads the shared colouring of the isosurfaces in a tree into the command and writes colour,
 * scheme and volumetric display back to them. SetInitialValues builds the grid list first, then
 * defines each value on which the isosurfaces agree and undefines the others. Do finds its targets
 * anew and applies a custom colour or, failing that, a scheme; the volumetric display is handled
 * separately from both. A grid scheme needs three matching parts: the scheme name, the grid name
 * and the colour map.
 */
#include "coloring/CmdColorIsosurface.h"

#include "coloring/ColorAgreement.h"
#include "coloring/ColorSchemeLists.h"
#include "framework/detail/CommandSupport.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/model/surfaces/SurfaceColorSchemes.h"
#include "platform/model/surfaces/Surfaces.h"
#include "platform/utils/StringUtils.h"
#include "styles/Styling.h"

using namespace Veltrane;

namespace Veltrane_Commands {

CmdColorIsosurface::CmdColorIsosurface()
    : reverseSideColor_(Common::Color::LightGrey(), false), transparencyLevel_(0.5f, false)
{
}

CmdColorIsosurface::CmdColorIsosurface(const CmdColorIsosurface& other) = default;

CmdColorIsosurface& CmdColorIsosurface::operator=(const CmdColorIsosurface& other)
{
    CmdColorBase::operator=(other);
    // Needed ahead of RemoveAll, which would otherwise empty the grid list that is about to be
    // copied when a command is assigned to itself.
    if (this == &other) return *this;
    grid_ = other.grid_;
    gridList_.RemoveAll();
    gridList_.Append(other.gridList_);
    reverseSideColor_ = other.reverseSideColor_;
    reverseSideColorEnabled_ = other.reverseSideColorEnabled_;
    transparent_ = other.transparent_;
    transparencyLevel_ = other.transparencyLevel_;
    histogram_ = other.histogram_;
    volumetric_ = other.volumetric_;
    style_ = other.style_;
    return *this;
}

CmdColorIsosurface::~CmdColorIsosurface() = default;

Command* CmdColorIsosurface::Copy() const { return new CmdColorIsosurface(*this); }

// Differs from DefineGrid in how an empty name is handled, so the two cannot be swapped: this one
// clears less.
void CmdColorIsosurface::SetGrid(const CString& name)
{
    if (name.IsEmpty()) grid_.UndefineCurrent();
    else grid_.Set(name);
}

void CmdColorIsosurface::DefineGrid(const CString& name)
{
    if (name.IsEmpty()) grid_.Undefine();
    else grid_.Define(name);
}

void CmdColorIsosurface::InitializeGridList(const TreeRoot* root)
{
    gridList_.RemoveAll();
    GridColorSchemes::GetGridNameList(root, gridList_);
    // One name may be returned more than once; the host should be offered it a single time.
    StringUtils::RemoveDuplicateStrings(gridList_);
}

void CmdColorIsosurface::UseGridColors(const CString& grid, const ColorMapParameters& parameters)
{
    // Without this return an empty name would still select the grid scheme while SetGrid undefined
    // the current grid, leaving a scheme with no grid to go with it.
    if (grid.IsEmpty()) return;
    SetScheme(GridColorScheme::GetColorSchemeName());
    SetGrid(grid);
    SetColorMap(parameters);
}

void CmdColorIsosurface::UndefineAll()
{
    // The grid list is not cleared here, so SetInitialValues can leave the names available even
    // when it finds no isosurface.
    CmdColorBase::UndefineAll();
    grid_.Undefine();
    transparent_.Undefine();
    transparencyLevel_.Undefine();
    histogram_.Undefine();
    volumetric_.Undefine();
}

bool CmdColorIsosurface::IsSuitable(const ChemDoc* doc) const
{
    const TreeRoot* root = detail::RootOf(doc);
    return root && root->CheckTypeApplicable(IsosurfaceObject::classType, 1, 2147483647, 0);
}

bool CmdColorIsosurface::Do(ChemDoc* doc)
{
    TreeRoot* root = detail::RootOf(doc);
    if (!root) return false;
    OrdCollection isosurfaces;
    root->GetApplicableObjects(isosurfaces, IsosurfaceObject::classType, false);
    if (isosurfaces.IsEmpty()) return false;
    bool result = false;
    // Colour and scheme exclude each other, and the colour has priority. If both are defined, the
    // scheme is not even tried.
    if (IsColorDefined()) {
        CustomColorScheme(GetColor()).ApplyScheme(isosurfaces, true);
        AddUpdateHint(HintColors);
        result = true;
    } else if (IsSchemeDefined()) {
        result = Coloring::ApplyIsosurfaceColorScheme(root, isosurfaces, GetGrid(), GetColoringState());
        if (result) AddUpdateHint(HintColors);
    }
    // Runs whichever branch was taken above and sets the result to true. A scheme that could not
    // be applied therefore still ends in success when a volumetric display is defined.
    if (IsVolumetricDisplayDefined()) {
        const Coloring::VolumetricDisplayData& v = GetVolumetricDisplay();
        for (Object* object : isosurfaces) {
            IsosurfaceObject* iso = detail::ModelCast<IsosurfaceObject>(object);
            if (!iso) continue;
            // A reference into the isosurface's own settings, so the assignments below change the
            // object directly. They go field by field because the command's data and the object's
            // properties are different types; a field added to one needs a line here.
            VolumetricDisplayProperties& target = iso->DisplaySettings().volumetric;
            target.value1 = v.value1;
            target.value2 = v.value2;
            target.flag = v.flag;
            target.colors = v.colors;
            target.transparencyLevel = v.transparencyLevel;
            target.switches = v.switches;
        }
        AddUpdateHint(HintColors);
        result = true;
    }
    return result;
}

void CmdColorIsosurface::SetInitialValues(const TreeRoot* root)
{
    // Has to run before the grid is read below, since an empty grid list decides that step. It
    // also runs ahead of the early return, so the list is refreshed when nothing is applicable.
    InitializeGridList(root);
    OrdCollection isosurfaces;
    if (root) root->GetApplicableObjects(isosurfaces, IsosurfaceObject::classType, false);
    SetApplicableObjects(isosurfaces);
    if (isosurfaces.IsEmpty()) {
        UndefineAll();
        return;
    }
    // Both lists are emptied before they are filled, so names from an earlier call do not remain.
    GetSchemeList().RemoveAll();
    Coloring::MakeSchemeList(isosurfaces, GetSchemeList());
    GetColorMappableSchemeList().RemoveAll();
    Coloring::MakeColorMappableSchemeList(isosurfaces, GetColorMappableSchemeList());

    Common::Color color;
    if (Coloring::IsColorDefined(isosurfaces, color)) DefineColor(color);
    else UndefineColor();
    ColorSchemeWrapper scheme;
    bool gridScheme = false;
    if (Coloring::IsColorSchemeDefined(isosurfaces, scheme)) {
        DefineScheme(scheme.GetColorSchemeName());
        // The static_cast has no run-time check and relies on this test to establish the type
        // first.
        if (Coloring::IsGridColorScheme(scheme)) {
            DefineColorMap(static_cast<const ColorMapColorSchemeBase*>(scheme.GetColorScheme())->GetColorMapParameters());
            gridScheme = true;
        }
    } else {
        UndefineScheme();
    }
    // Covers two cases at once: no shared scheme, and a shared scheme that is not a grid scheme.
    if (!gridScheme) UndefineColorMap();

    CString grid;
    // With no grids to choose from, the grid is undefined without asking the isosurfaces which one
    // they use.
    if (IsGridListEmpty()) grid_.Undefine();
    else if (Coloring::IsIsosurfaceGridDefined(isosurfaces, grid)) DefineGrid(grid);
    else UndefineGrid();

    // These variables are reused by several checks. Each is read only after its own check has
    // returned true, so a value left by the previous one is not taken over.
    bool flag = false;
    float level = 1.0f;
    Coloring::HistogramData histogram;
    Coloring::VolumetricDisplayData volumetric;
    color = Common::Color();
    if (Coloring::IsIsosurfaceReverseSideColorDefined(isosurfaces, color)) DefineReverseSideColor(color);
    else UndefineReverseSideColor();
    if (Coloring::IsIsosurfaceReverseSideColorEnabledDefined(isosurfaces, flag)) DefineReverseSideColorEnabled(flag);
    else UndefineReverseSideColorEnabled();
    if (Coloring::IsIsosurfaceTransparentDefined(isosurfaces, flag)) DefineTransparent(flag);
    else UndefineTransparent();
    if (Coloring::IsIsosurfaceTransparencyLevelDefined(isosurfaces, level)) DefineTransparencyLevel(level);
    else UndefineTransparencyLevel();
    if (Coloring::IsIsosurfaceHistogramDefined(isosurfaces, histogram)) DefineHistogram(histogram);
    else UndefineHistogram();
    if (Coloring::IsIsosurfaceVolumetricDisplayDefined(isosurfaces, volumetric)) DefineVolumetricDisplay(volumetric);
    else UndefineVolumetricDisplay();

    // IsSolidStyle depends on this value: isosurfaces with differing styles leave it undefined and
    // so do not count as solid.
    int style = 0;
    if (Styling::IsStyleDefined(isosurfaces, style)) style_.Define(style);
    else style_.Undefine();
}

} // namespace Veltrane_Commands
