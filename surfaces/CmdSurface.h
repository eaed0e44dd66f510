#pragma once
#include "monitors/CmdMonitor.h"
#include "platform/common/Color.h"
#include "platform/mfc/CString.h"
#include "platform/model/surfaces/SolidSurface.h"
#include "platform/utils/ColorMapParameters.h"
#include "styles/CmdDisplayStyleSurface.h"

namespace GraphicsCore {
class ColorMap;
}

namespace Veltrane {
class VolumeWrapper;
}

namespace Veltrane_Commands {

// Computes a molecular surface over atoms and adds it to the document as a SolidSurface: closed
// around the chosen atoms, or open over the chosen atoms among all shown atoms; coloured by a
// named scheme, a custom colour or a volume grid; drawn solid, transparent or as a wire mesh.
// The run leaves the selection alone.
class CmdSurface : public CmdMonitor {
public:
    enum RenderingStyle { Solid = 0, Transparent = 1, Mesh = 2 };
    enum SurfaceType { MolecularSurface = 0 };

    CmdSurface();
    CmdSurface(Veltrane::SolidSurface::SurfaceStyle style, bool open, RenderingStyle rendering,
               CmdDisplayStyleSurface::ColorScheme scheme, double probeRadius, float transparency);
    CmdSurface(Veltrane::SolidSurface::SurfaceStyle style, double probeRadius, const CString& schemeName,
               Common::Color customColor, RenderingStyle rendering, bool open, float transparency);
    ~CmdSurface() override;
    CmdSurface& operator=(const CmdSurface& other);

    // Words, case-insensitive: a boolean (open or not), "closed", "open", "none", "solvent R"
    // (R > 0), "soft", "vdw", "solid", "transparent", "wiremesh" or "mesh", "color R G B"
    // (integers, clamped to 0..255), "colorscheme NAME" (a word or a quoted string). Other words
    // are ignored. Null when "solvent", "color" or "colorscheme" lack a valid argument.
    static CmdSurface* Create(const char* text);

    static Veltrane::SolidSurface::SurfaceStyle GetDefaultSurfaceStyle() { return Veltrane::SolidSurface::StyleSoft; }
    static double GetDefaultProbeRadius() { return 1.4; }
    static RenderingStyle GetDefaultRenderingStyle() { return Solid; }
    static SurfaceType GetDefaultSurfaceType() { return MolecularSurface; }
    static const CString& GetDefaultColorScheme();
    static const Common::Color& GetDefaultCustomColor();

    Veltrane::SolidSurface::SurfaceStyle GetSurfaceStyle() const { return surfaceStyle; }
    void SetSurfaceStyle(Veltrane::SolidSurface::SurfaceStyle style) { surfaceStyle = style; }
    bool GetOpenSurface() const { return openSurface; }
    void SetOpenSurface(bool open) { openSurface = open; }
    double GetProbeRadius() const { return probeRadius; }
    void SetProbeRadius(double radius) { probeRadius = radius; }
    CString GetColorScheme() const { return colorSchemeName; }
    void SetSchemeName(const CString& name) { colorSchemeName = name; }
    const Common::Color& GetCustomColor() const { return customColor; }
    void SetCustomColor(const Common::Color& color) { customColor = color; }
    const Common::Color& GetBackSideColor() const { return backSideColor; }
    void SetBackSideColor(const Common::Color& color);
    bool IsBackSideColorApplied() const { return backSideColorApplied; }
    void IsBackSideColorApplied(bool applied) { backSideColorApplied = applied; }
    float GetBackSideTransparency() const { return backSideTransparencyLevel; }
    void SetBackSideTransparency(float level);
    bool IsBackSideTransparencyApplied() const { return backSideTransparencyApplied; }
    void IsBackSideTransparencyApplied(bool applied) { backSideTransparencyApplied = applied; }
    void GetGridData(CString& gridName, Veltrane::ColorMapParameters& parameters) const;
    void SetGridData(const CString& gridName, const Veltrane::ColorMapParameters& parameters);
    RenderingStyle GetRenderingStyle() const { return renderingStyle; }
    void SetRenderingStyle(RenderingStyle style) { renderingStyle = style; }
    float GetTransparencyLevel() const { return transparencyLevel; }
    void SetTransparencyLevel(float level) { transparencyLevel = level; }

    CString GetName() const override;
    bool DisplayWaitCursor(Veltrane::ChemDoc* doc) override;
    bool IsUndoable() const override;
    HowBadly WantsCheckpoint() const override;
    // Some of the 3D atoms selected; or, with nothing selected, a closed surface over a
    // document with a visible molecule.
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;

protected:
    CmdSurface(const CmdSurface& other);
    Veltrane::Command* Copy() const override;
    Veltrane::Monitor* CreateMonitor(Veltrane::ChemDoc& doc, Veltrane::OrdCollection& objects) override;
    // A surface leaves the selection as it is.
    void UpdateMonitor(Veltrane::ChemDoc& doc, Veltrane::Monitor& monitor) override;
    virtual bool ModifiesDocument() const;

    // The grid's range over a red, white and blue ramp.
    void FillColorMap(const Veltrane::VolumeWrapper& grid, GraphicsCore::ColorMap& map) const;
    // Colours the surface by the grid named by the grid name, found under `searchRoot`; false
    // when there is no such grid.
    bool ApplyGridColorScheme(Veltrane::Object* searchRoot, Veltrane::SolidSurface* surface) const;

private:
    void ApplyColor(Veltrane::TreeRoot& root, Veltrane::SolidSurface& surface) const;
    void ApplyRendering(Veltrane::SolidSurface& surface) const;

    Veltrane::SolidSurface::SurfaceStyle surfaceStyle;
    double probeRadius;
    CString colorSchemeName;
    Common::Color customColor;
    bool backSideColorApplied;
    Common::Color backSideColor;
    RenderingStyle renderingStyle;
    bool openSurface;
    float transparencyLevel;
    bool backSideTransparencyApplied;
    float backSideTransparencyLevel;
    CString gridName;
    Veltrane::ColorMapParameters colorMapParameters;
};

} // namespace Veltrane_Commands
