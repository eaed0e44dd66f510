/*
 * Builds a SolidSurface from the document's atoms and styles it from the stored settings.
 * CreateMonitor gathers the shown atoms, narrows the given objects to usable atoms, picks an
 * owner, brings charges up to date and constructs the surface, which ApplyColor and ApplyRendering
 * then finish. Create turns a line of text into a configured command, and the setters change the
 * same settings. Back side values reach the surface only while their applied flags are on, which
 * the back side setters see to.
 */
#include "surfaces/CmdSurface.h"

#include <algorithm>

#include "framework/detail/CommandSupport.h"
#include "framework/detail/TextReader.h"
#include "platform/chemistry_services/GasteigerCharge.h"
#include "platform/graphics/ColorMap.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/molecules/Molecule.h"
#include "platform/model/surfaces/SurfaceColorSchemes.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/model/surfaces/VolumeWrapper.h"
#include "styles/GridColoring.h"

namespace Veltrane_Commands {

using detail::Descendants;
using detail::ModelCast;

using Veltrane::Atom;
using Veltrane::Atom3d;
using Veltrane::ChemDoc;
using Veltrane::Molecule;
using Veltrane::Object;
using Veltrane::OrdCollection;
using Veltrane::SolidSurface;
using Veltrane::TreeNode;
using Veltrane::TreeRoot;

namespace {

constexpr int NoLimit = TreeRoot::NoLimit;

// Atoms that may be surface input: visible and not marked as unusable for monitors.
bool IsUsableAtom(const Object* object)
{
    // The cast is unchecked, so callers must pass a non-null tree node. Both do: one iterates over
    // atoms, the other filters by the Atom type and tests for null first.
    const auto* node = static_cast<const TreeNode*>(object);
    return node->IsVisible() && (node->GetStateFlags() & TreeNode::StateNoMonitorInput) == 0;
}

// Two filters act in turn: the iterator applies CheckNotHiddenMolecule while walking, and
// IsUsableAtom then judges each atom found. Results are appended, so `out` should start empty.
void CollectShownAtoms(const TreeRoot& root, OrdCollection& out)
{
    Veltrane::DescendentIterator it(&root, Atom::classType, false, 0, &Veltrane::CheckNotHiddenMolecule);
    while (Object* atom = it.GetNext())
        if (IsUsableAtom(atom)) out.Add(atom);
}

// The molecule above a non-molecule owner when there is one; null when no owner can be used.
Object* ChooseOwner(Object* owner)
{
    // A search for a common ancestor may find none, and that null is passed on for the caller to
    // stop at.
    if (!owner) return nullptr;
    // When all atoms lie in one residue, the common ancestor can be that residue, and the surface
    // then goes under its molecule. An owner with no molecule above it, such as the root for atoms
    // of two molecules, stays as it is.
    if (!owner->IsA(Molecule::classType)) {
        if (Object* molecule = owner->FindAncestor(Veltrane::FilterType(Molecule::classType))) owner = molecule;
    }
    // Tested after the climb, so a residue inside a hidden molecule is refused too. An owner that
    // is not a molecule passes without a visibility test.
    if (const Molecule* molecule = ModelCast<Molecule>(owner); molecule && !molecule->IsVisible()) return nullptr;
    return owner;
}

// Handles both kinds of owner that ChooseOwner can return: a molecule is charged directly, and for
// a higher node the molecules beneath it are charged one by one.
void CalculateCharges(Object& owner)
{
    auto charge = [](Molecule* molecule) {
        // Molecules with automatic charges switched off keep the charges they have.
        if (molecule->GetAutoCalculateCharges()) Veltrane::GasteigerCharge().CalculateCharges(molecule, true);
    };
    if (Molecule* molecule = ModelCast<Molecule>(&owner)) charge(molecule);
    for (Molecule* molecule : Descendants<Molecule>(ModelCast<TreeNode>(&owner))) charge(molecule);
}

// Limits a channel before it is narrowed to uint8_t, which would wrap around: 300 becomes 255
// instead of 44, and -5 becomes 0 instead of 251.
int ClampByte(int value) { return std::clamp(value, 0, 255); }

} // namespace

// The static local gives callers a reference that stays valid after the call. ApplyColor finds
// this name in its interpolated charge branch because it compares without regard to case.
const CString& CmdSurface::GetDefaultColorScheme()
{
    static const CString name("Interpolated Charge");
    return name;
}

const Common::Color& CmdSurface::GetDefaultCustomColor()
{
    static const Common::Color color = Common::Color::FromBytes(0, 255, 0, 255);
    return color;
}

// The two levels of 0.5 have no effect while the rendering is Solid, since ApplyRendering writes
// 1.0 in that mode.
CmdSurface::CmdSurface()
    : surfaceStyle(GetDefaultSurfaceStyle()), probeRadius(GetDefaultProbeRadius()), colorSchemeName(GetDefaultColorScheme()),
      customColor(GetDefaultCustomColor()), backSideColorApplied(false), backSideColor(GetDefaultCustomColor()),
      renderingStyle(GetDefaultRenderingStyle()), openSurface(true), transparencyLevel(0.5f),
      backSideTransparencyApplied(false), backSideTransparencyLevel(0.5f)
{
}

// The scheme is stored by name rather than by enum value, because ApplyColor chooses its branch by
// name. The back side level follows the front level here, but stays unused until its flag is set.
CmdSurface::CmdSurface(SolidSurface::SurfaceStyle style, bool open, RenderingStyle rendering,
                       CmdDisplayStyleSurface::ColorScheme scheme, double probe, float transparency)
    : surfaceStyle(style), probeRadius(probe), colorSchemeName(CmdDisplayStyleSurface::GetColorSchemeName(scheme)),
      customColor(GetDefaultCustomColor()), backSideColorApplied(false), backSideColor(GetDefaultCustomColor()),
      renderingStyle(rendering), openSurface(open), transparencyLevel(transparency), backSideTransparencyApplied(false),
      backSideTransparencyLevel(transparency)
{
}

// Accepts any scheme name without checking it. The back side colour starts as a copy of the custom
// colour and waits for its flag.
CmdSurface::CmdSurface(SolidSurface::SurfaceStyle style, double probe, const CString& schemeName, Common::Color custom,
                       RenderingStyle rendering, bool open, float transparency)
    : surfaceStyle(style), probeRadius(probe), colorSchemeName(schemeName), customColor(custom),
      backSideColorApplied(false), backSideColor(custom), renderingStyle(rendering), openSurface(open),
      transparencyLevel(transparency), backSideTransparencyApplied(false), backSideTransparencyLevel(0.5f)
{
}

CmdSurface::CmdSurface(const CmdSurface& other) = default;

CmdSurface::~CmdSurface() = default;

// Copies field by field after the base class part, so a field added to the class must be added
// here too, whereas the defaulted copy constructor picks it up by itself.
CmdSurface& CmdSurface::operator=(const CmdSurface& other)
{
    if (this == &other) return *this;
    CmdMonitor::operator=(other);
    surfaceStyle = other.surfaceStyle;
    probeRadius = other.probeRadius;
    colorSchemeName = other.colorSchemeName;
    customColor = other.customColor;
    backSideColorApplied = other.backSideColorApplied;
    backSideColor = other.backSideColor;
    renderingStyle = other.renderingStyle;
    openSurface = other.openSurface;
    transparencyLevel = other.transparencyLevel;
    backSideTransparencyApplied = other.backSideTransparencyApplied;
    backSideTransparencyLevel = other.backSideTransparencyLevel;
    gridName = other.gridName;
    colorMapParameters = other.colorMapParameters;
    return *this;
}

Veltrane::Command* CmdSurface::Copy() const { return new CmdSurface(*this); }

CmdSurface* CmdSurface::Create(const char* text)
{
    // The locals start at the defaults and each recognised word overwrites one or two of them, so
    // the last word wins: "open closed" gives a closed surface. The command is allocated only at
    // the end, so the early null returns have nothing to release.
    SolidSurface::SurfaceStyle style = GetDefaultSurfaceStyle();
    double probe = GetDefaultProbeRadius();
    CString scheme = GetDefaultColorScheme();
    Common::Color custom = GetDefaultCustomColor();
    RenderingStyle rendering = GetDefaultRenderingStyle();
    bool open = true;

    detail::TextReader reader(text);
    CString word;
    while (reader.QuotedWord(word, "\"", true)) {
        if (word.CompareNoCase("true") == 0) {
            open = true;
        } else if (word.CompareNoCase("false") == 0) {
            open = false;
        } else if (word.CompareNoCase("closed") == 0) {
            open = false;
        } else if (word.CompareNoCase("open") == 0) {
            open = true;
        } else if (word.CompareNoCase("none") == 0) {
            style = SolidSurface::StyleNone;
        } else if (word.CompareNoCase("solvent") == 0) {
            double radius = 0.0;
            // The negated comparison rejects zero, negative numbers and NaN alike.
            if (!reader.Real(radius) || !(radius > 0.0)) return nullptr;
            style = SolidSurface::StyleSolvent;
            probe = radius;
        } else if (word.CompareNoCase("soft") == 0) {
            style = SolidSurface::StyleSoft;
        } else if (word.CompareNoCase("vdw") == 0) {
            style = SolidSurface::StyleVDW;
        } else if (word.CompareNoCase("solid") == 0) {
            rendering = Solid;
        } else if (word.CompareNoCase("transparent") == 0) {
            rendering = Transparent;
        } else if (word.CompareNoCase("wiremesh") == 0 || word.CompareNoCase("mesh") == 0) {
            rendering = Mesh;
        } else if (word.CompareNoCase("color") == 0) {
            int rgb[3];
            // All three channels are required. Numbers outside the byte range are accepted and
            // limited below, so "color 300 -5 20" gives 255, 0, 20.
            for (int& channel : rgb)
                if (!reader.Integer(channel)) return nullptr;
            custom = Common::Color::FromBytes(uint8_t(ClampByte(rgb[0])), uint8_t(ClampByte(rgb[1])), uint8_t(ClampByte(rgb[2])), 255);
            // The colour takes effect only under this scheme name. A later "colorscheme" word
            // replaces the name, while the colour stays stored.
            scheme = "Custom";
        } else if (word.CompareNoCase("colorscheme") == 0) {
            CString name;
            if (!reader.QuotedWord(name, "\"", true) || name.IsEmpty()) return nullptr;
            scheme = name;
        }
    }
    return new CmdSurface(style, probe, scheme, custom, rendering, open, 1.0f);
}

// Storing a colour also switches it on. To keep it without using it, pass false to
// IsBackSideColorApplied afterwards.
void CmdSurface::SetBackSideColor(const Common::Color& color)
{
    backSideColor = color;
    backSideColorApplied = true;
}

// Also switches the level on, although ApplyRendering looks at it only in Transparent mode.
void CmdSurface::SetBackSideTransparency(float level)
{
    backSideTransparencyLevel = level;
    backSideTransparencyApplied = true;
}

void CmdSurface::GetGridData(CString& name, Veltrane::ColorMapParameters& parameters) const
{
    name = gridName;
    parameters = colorMapParameters;
}

// Stores the grid choice without selecting the grid scheme: the data is used only when the scheme
// name is that of GridColorScheme.
void CmdSurface::SetGridData(const CString& name, const Veltrane::ColorMapParameters& parameters)
{
    gridName = name;
    colorMapParameters = parameters;
}

CString CmdSurface::GetName() const { return "Surface"; }

bool CmdSurface::DisplayWaitCursor(ChemDoc*) { return true; }

bool CmdSurface::IsUndoable() const { return true; }

Veltrane::Command::HowBadly CmdSurface::WantsCheckpoint() const { return CheckpointIfCostly; }

bool CmdSurface::ModifiesDocument() const { return true; }

bool CmdSurface::IsSuitable(const ChemDoc* doc) const
{
    const TreeRoot* root = detail::RootOf(doc);
    if (!root || !root->CheckAnyApplicable(1, NoLimit, 0)) return false;
    if (root->CheckTypeApplicable(Atom3d::classType, 1, NoLimit, 0)) {
        const int selected = root->GetSelectionCount(Atom3d::classType, 0);
        const int total = root->GetObjectCount(Atom3d::classType, 0);
        // A partial selection suits open and closed surfaces alike: of 10 atoms, 1 to 9 selected
        // return true here. With 0 or all 10 selected, the last test decides.
        if (selected > 0 && selected < total) return true;
    } else if (root->CheckAnySelected(1, NoLimit, 0) || !root->CheckTypeVisible(Atom3d::classType, 0)) {
        return false;
    }
    // An open surface needs chosen atoms set against the rest, so without a partial selection only
    // a closed one is offered.
    return root->CheckTypeVisible(Molecule::classType, 0) && !openSurface;
}

void CmdSurface::UpdateMonitor(ChemDoc&, Veltrane::Monitor&) {}

Veltrane::Monitor* CmdSurface::CreateMonitor(ChemDoc& doc, OrdCollection& objects)
{
    TreeRoot* root = doc.GetTreeRoot();
    if (!root) return nullptr;
    // The caller's collection is edited in place: objects that are not atoms go first, and
    // unusable atoms follow below.
    objects.ApplyFilter(Atom::classType, Veltrane::BaseCollection::KeepPassing);
    OrdCollection shown;
    CollectShownAtoms(*root, shown);

    // Recorded before unusable atoms are removed. A request made up only of hidden atoms therefore
    // still counts as given, and does not turn into a surface over everything shown.
    const bool atomsGiven = !objects.IsEmpty();
    // Runs from the end, so that RemoveAt does not shift the entries still to be visited.
    if (atomsGiven)
        for (int i = objects.GetSize() - 1; i >= 0; --i)
            if (!objects.GetAt(i) || !IsUsableAtom(objects.GetAt(i))) objects.RemoveAt(i);
    Object* owner = ChooseOwner(atomsGiven ? objects.FindCommonAncestor() : shown.FindCommonAncestor());
    if (!owner) return nullptr;
    // Must come before ApplyColor, whose charge schemes would otherwise colour by outdated values.
    CalculateCharges(*owner);

    // With 100 shown atoms and 10 given ones, a closed surface is built from the 10 alone, while
    // an open one receives the 100 as surroundings and the 10 as the part to cover. With none
    // given, the open setting plays no part.
    SolidSurface* surface = !atomsGiven    ? new SolidSurface(owner, shown)
                            : !openSurface ? new SolidSurface(owner, objects)
                                           : new SolidSurface(owner, shown, objects);
    surface->SetDisplayStyle(surfaceStyle, true);
    // The other styles keep whatever probe radius the surface starts with.
    if (surfaceStyle == SolidSurface::StyleSolvent) surface->SetProbeRadius(probeRadius);
    ApplyColor(*root, *surface);
    if (backSideColorApplied) {
        surface->SetBackSideColor(backSideColor);
        surface->SetBackSideColorEnabled(true);
    }
    ApplyRendering(*surface);
    UpdateUpdateHint(HintCoordinates, false);
    return surface;
}

void CmdSurface::ApplyColor(TreeRoot& root, SolidSurface& surface) const
{
    const CString& name = colorSchemeName;
    const Ostrel::ObjectId none = Ostrel::NullObjectId;
    // Names are compared without regard to case. One that matches no branch changes nothing, so
    // the surface keeps the colouring it was built with.
    if (name.CompareNoCase("Custom") == 0) {
        surface.SetColor(customColor);
    } else if (name.CompareNoCase(Veltrane::GridColorScheme::GetColorSchemeName()) == 0) {
        ApplyGridColorScheme(&root, &surface);
        surface.SetRecolorMesh(true);
    } else if (name.CompareNoCase("interpolated charge") == 0) {
        Veltrane::ColorSchemeElectrostaticPotential(none).ApplyScheme(&surface, true);
    } else if (name.CompareNoCase("atom charge") == 0) {
        Veltrane::ColorSchemeAtomCharge(none).ApplyScheme(&surface, true);
    } else if (name.CompareNoCase("atom color") == 0) {
        Veltrane::ColorSchemeSurfaceAtomColor(none).ApplyScheme(&surface, true);
    } else if (name.CompareNoCase("parent color") == 0) {
        Veltrane::ColorSchemeSurfaceParentColor(none).ApplyScheme(&surface, true);
    }
}

void CmdSurface::ApplyRendering(SolidSurface& surface) const
{
    // Each mode writes the transparency flag, the mesh flag and the level, so the outcome does not
    // depend on what the surface held before.
    switch (renderingStyle) {
    case Solid:
        surface.SetTransparent(false);
        surface.SetDisplayAsWireMesh(false);
        surface.SetTransparencyLevel(1.0f);
        break;
    case Transparent:
        surface.SetTransparent(true);
        surface.SetDisplayAsWireMesh(false);
        surface.SetTransparencyLevel(transparencyLevel);
        if (backSideTransparencyApplied) {
            surface.SetBackSideTransparencyEnabled(true);
            surface.SetBackSideTransparencyLevel(backSideTransparencyLevel);
        }
        break;
    case Mesh:
        surface.SetTransparent(false);
        surface.SetDisplayAsWireMesh(true);
        surface.SetTransparencyLevel(1.0f);
        break;
    }
}

bool CmdSurface::ApplyGridColorScheme(Object* searchRoot, SolidSurface* surface) const
{
    Veltrane::VolumeWrapper grid;
    // The lookup only proves that the grid exists; the scheme is attached by grid name, not
    // through the wrapper. On failure the surface is left untouched.
    if (!surface || !Veltrane::GridColorSchemes::FindNamedGrid(searchRoot, gridName, grid)) return false;
    GridColoring::AttachScheme(*surface, colorMapParameters, gridName);
    return true;
}

void CmdSurface::FillColorMap(const Veltrane::VolumeWrapper& grid, GraphicsCore::ColorMap& map) const
{
    GridColoring::FillColorMap(grid, map);
}

} // namespace Veltrane_Commands
