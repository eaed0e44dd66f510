/*
 * Colours solid surfaces and sets the transparency of their front and reverse sides. The targets
 * are the surfaces named through SetSurfacesToColor or, when that yields none, the applicable ones
 * in the tree. SetInitialValues fills the command from what the surfaces share, and its order
 * matters: the grid list comes before the grid, and the wire-mesh state before the transparency
 * values. Do applies a colour or a scheme, then every defined transparency value, and sets an
 * error message when there are no targets or nothing took effect.
 */
#include "coloring/CmdColorSurface.h"

#include "coloring/ColorAgreement.h"
#include "coloring/ColorSchemeLists.h"
#include "framework/detail/CommandSupport.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/CollectionTools.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/model/surfaces/SolidSurface.h"
#include "platform/model/surfaces/SurfaceColorSchemes.h"
#include "platform/utils/StringUtils.h"
#include "styles/Styling.h"

using namespace Veltrane;

namespace Veltrane_Commands {

CmdColorSurface::CmdColorSurface() : reverseSideColor_(Common::Color::LightGrey(), false), transparencyLevel_(0.5f, false)
{
}

// Delegates to the default constructor so the members get the same starting values. An empty grid
// name leaves the grid undefined.
CmdColorSurface::CmdColorSurface(Coloring::SurfaceColorScheme scheme, const CString& grid) : CmdColorSurface()
{
    DefineGrid(grid);
    DefineScheme(Coloring::GetSurfaceColorSchemeName(scheme));
}

// Cannot delegate as the constructor above does, because the spectrum and range must reach the
// base. The starting values of the members are therefore repeated here and have to match those of
// the default constructor.
CmdColorSurface::CmdColorSurface(const CString& scheme, Coloring::SpectrumType spectrum, int bands, float min,
                                 float max, bool clip, const CString& grid)
    : CmdColorBase(spectrum, bands, min, max, clip), reverseSideColor_(Common::Color::LightGrey(), false),
      transparencyLevel_(0.5f, false)
{
    DefineGrid(grid);
    DefineScheme(scheme);
}

CmdColorSurface::CmdColorSurface(const CmdColorSurface& other) = default;

CmdColorSurface& CmdColorSurface::operator=(const CmdColorSurface& other)
{
    CmdColorBase::operator=(other);
    // Assigning a command to itself must stop here, before RemoveAll empties the list it would
    // then append.
    if (this == &other) return *this;
    grid_ = other.grid_;
    gridList_.RemoveAll();
    gridList_.Append(other.gridList_);
    displayLegend_ = other.displayLegend_;
    reverseSideColor_ = other.reverseSideColor_;
    reverseSideColorEnabled_ = other.reverseSideColorEnabled_;
    transparent_ = other.transparent_;
    transparencyLevel_ = other.transparencyLevel_;
    reverseSideTransparent_ = other.reverseSideTransparent_;
    reverseSideTransparencyLevel_ = other.reverseSideTransparencyLevel_;
    wireMesh_ = other.wireMesh_;
    surfacesToColor_ = other.surfacesToColor_;
    return *this;
}

CmdColorSurface::~CmdColorSurface() = default;

Command* CmdColorSurface::Copy() const { return new CmdColorSurface(*this); }

void CmdColorSurface::SetGrid(const CString& name)
{
    if (name.IsEmpty()) grid_.UndefineCurrent();
    else grid_.Set(name);
}

void CmdColorSurface::DefineGrid(const CString& name)
{
    if (name.IsEmpty()) grid_.Undefine();
    else grid_.Define(name);
}

void CmdColorSurface::InitializeGridList(const TreeRoot* root)
{
    gridList_.RemoveAll();
    GridColorSchemes::GetGridNameList(root, gridList_);
    StringUtils::RemoveDuplicateStrings(gridList_);
}

void CmdColorSurface::UseGridColors(const CString& grid, const ColorMapParameters& parameters)
{
    // An empty name must change nothing; going on would switch to the grid scheme and then
    // undefine the current grid.
    if (grid.IsEmpty()) return;
    SetScheme(GridColorScheme::GetColorSchemeName());
    SetGrid(grid);
    SetColorMap(parameters);
}

void CmdColorSurface::UndefineAll()
{
    // The legend, the reverse-side colour and its switch, the wire-mesh value and the named
    // surfaces keep their values.
    CmdColorBase::UndefineAll();
    grid_.Undefine();
    transparent_.Undefine();
    transparencyLevel_.Undefine();
    reverseSideTransparent_.Undefine();
    reverseSideTransparencyLevel_.Undefine();
}

OrdCollection CmdColorSurface::GetSurfacesToColor(TreeRoot* root) const
{
    OrdCollection surfaces;
    for (int i = 0; i < surfacesToColor_.GetSize(); ++i) {
        // A stored entry that no longer yields an object, or yields one that is not a solid
        // surface, is left out. Three entries of which one fails give two surfaces, in their
        // stored order.
        Object* object = GetObjectFromOIVArray(root, surfacesToColor_, i);
        if (object && object->IsA(SolidSurface::classType)) surfaces.Add(object);
    }
    return surfaces;
}

void CmdColorSurface::SetSurfacesToColor(const OrdCollection& surfaces)
{
    // Sizing first makes every index valid for SetAt and drops entries from an earlier call. An
    // empty collection clears the list, which sends Do back to the applicable surfaces.
    surfacesToColor_.SetSize(surfaces.GetSize());
    for (int i = 0; i < surfaces.GetSize(); ++i) surfacesToColor_.SetAt(i, OIV(surfaces.GetAt(i)));
}

bool CmdColorSurface::IsSuitable(const ChemDoc* doc) const
{
    const TreeRoot* root = detail::RootOf(doc);
    return root && root->CheckTypeApplicable(SolidSurface::classType, 1, 2147483647, 0);
}

bool CmdColorSurface::Do(ChemDoc* doc)
{
    TreeRoot* root = detail::RootOf(doc);
    if (!root) return false;
    OrdCollection surfaces = GetSurfacesToColor(root);
    // An empty result leads here whether no surfaces were named or none of the named ones could be
    // found.
    if (surfaces.IsEmpty()) root->GetApplicableObjects(surfaces, SolidSurface::classType, false);
    if (surfaces.IsEmpty()) {
        SetErrorMessage("No objects specified");
        return false;
    }
    bool result = false;
    // A defined colour rules out the scheme, but neither affects the transparency settings further
    // down.
    if (IsColorDefined()) {
        CustomColorScheme(GetColor()).ApplyScheme(surfaces, true);
        AddUpdateHint(HintColors);
        result = true;
    } else if (IsSchemeDefined()) {
        result = Coloring::ApplySurfaceColorScheme(root, surfaces, GetGrid(), GetColoringState());
        if (result) AddUpdateHint(HintColors);
    }
    // Runs one setter over all the surfaces, then adds the hint and marks the command as
    // successful. With the colour and scheme undefined and only a transparency level of 0.3
    // defined, this alone turns the result true. It captures by reference, so it must not outlive
    // this call.
    auto each = [&](auto set) {
        for (Object* object : surfaces)
            if (SolidSurface* surface = detail::ModelCast<SolidSurface>(object)) set(*surface);
        AddUpdateHint(HintColors);
        result = true;
    };
    // The four settings are tested one by one, so an undefined value leaves that property of the
    // surfaces as it was.
    if (IsTransparentDefined()) each([&](SolidSurface& s) { s.SetTransparent(GetTransparent()); });
    if (IsTransparencyLevelDefined()) each([&](SolidSurface& s) { s.SetTransparencyLevel(GetTransparencyLevel()); });
    if (IsReverseSideTransparentDefined())
        each([&](SolidSurface& s) { s.SetBackSideTransparencyEnabled(GetReverseSideTransparent()); });
    if (IsReverseSideTransparencyLevelDefined())
        each([&](SolidSurface& s) { s.SetBackSideTransparencyLevel(GetReverseSideTransparencyLevel()); });
    if (!result) SetErrorMessage("No changes specified");
    return result;
}

void CmdColorSurface::SetInitialValues(const TreeRoot* root)
{
    // Done even when no surface is found, and needed by the grid step below, which checks whether
    // the list is empty.
    InitializeGridList(root);
    OrdCollection surfaces;
    if (root) root->GetApplicableObjects(surfaces, SolidSurface::classType, false);
    SetApplicableObjects(surfaces);
    if (surfaces.IsEmpty()) {
        UndefineAll();
        return;
    }
    GetSchemeList().RemoveAll();
    Coloring::MakeSchemeList(surfaces, GetSchemeList());
    GetColorMappableSchemeList().RemoveAll();
    Coloring::MakeColorMappableSchemeList(surfaces, GetColorMappableSchemeList());

    Common::Color color;
    if (Coloring::IsColorDefined(surfaces, color)) DefineColor(color);
    else UndefineColor();
    ColorSchemeWrapper scheme;
    if (Coloring::IsColorSchemeDefined(surfaces, scheme)) {
        DefineScheme(scheme.GetColorSchemeName());
        // The colour map is read for these three kinds of scheme only, and the unchecked cast
        // depends on the test. Adding a kind here requires that its scheme class derives from
        // ColorMapColorSchemeBase.
        if (Coloring::IsColorMapColorScheme(scheme) || Coloring::IsAtomicColorScheme(scheme) ||
            Coloring::IsGridColorScheme(scheme))
            DefineColorMap(static_cast<const ColorMapColorSchemeBase*>(scheme.GetColorScheme())->GetColorMapParameters());
        else UndefineColorMap();
    } else {
        UndefineScheme();
        UndefineColorMap();
    }

    CString grid;
    // An empty grid list settles the matter: the grid is undefined even if the surfaces agree on a
    // name.
    if (IsGridListEmpty()) grid_.Undefine();
    else if (Coloring::IsSurfaceGridDefined(surfaces, grid)) DefineGrid(grid);
    else UndefineGrid();

    // The context atoms of all the surfaces go into one set, from which the list of properties for
    // colour mapping is assembled. The list thus covers the surfaces together rather than one at a
    // time.
    SetCollection atoms(47, 50);
    for (Object* object : surfaces)
        if (const SolidSurface* surface = detail::ModelCast<SolidSurface>(object)) surface->GetContextAtoms(atoms);
    const ClassTypeArray none;
    AssembleColorMappablePropertyList(Coloring::ColorMappablePropertyListAssembler(root, atoms, none));

    bool flag = false;
    float level = 1.0f;
    if (Coloring::IsSurfaceDisplayLegendDefined(surfaces, flag)) DefineDisplayLegend(flag);
    else UndefineDisplayLegend();
    // Cleared so that the main colour read earlier is not passed into the reverse-side check.
    color = Common::Color();
    if (Coloring::IsSurfaceReverseSideColorDefined(surfaces, color)) DefineReverseSideColor(color);
    else UndefineReverseSideColor();
    if (Coloring::IsSurfaceReverseSideColorEnabledDefined(surfaces, flag)) DefineReverseSideColorEnabled(flag);
    else UndefineReverseSideColorEnabled();

    bool wire = false;
    // Must be settled before the transparency values, because the next step uses the wire-mesh
    // style to decide whether they are read at all.
    if (Styling::IsSurfaceDisplayAsWireMeshDefined(surfaces, wire)) wireMesh_.Define(wire);
    else wireMesh_.Undefine();
    // For a wire mesh the four transparency values are undefined, so Do will not write them back.
    // The return ends the method, so any new value that also applies to wire meshes has to be read
    // above this point.
    if (IsDisplayAsWireMeshStyle()) {
        UndefineTransparent();
        UndefineTransparencyLevel();
        UndefineReverseSideTransparent();
        UndefineReverseSideTransparencyLevel();
        return;
    }
    // Reached only without the wire-mesh style. As before, surfaces that differ leave the value
    // undefined, and Do then preserves their individual settings.
    if (Coloring::IsSurfaceTransparentDefined(surfaces, flag)) DefineTransparent(flag);
    else UndefineTransparent();
    if (Coloring::IsSurfaceTransparencyLevelDefined(surfaces, level)) DefineTransparencyLevel(level);
    else UndefineTransparencyLevel();
    if (Coloring::IsSurfaceReverseSideTransparentDefined(surfaces, flag)) DefineReverseSideTransparent(flag);
    else UndefineReverseSideTransparent();
    if (Coloring::IsSurfaceReverseSideTransparencyLevelDefined(surfaces, level)) DefineReverseSideTransparencyLevel(level);
    else UndefineReverseSideTransparencyLevel();
}

} // namespace Veltrane_Commands
