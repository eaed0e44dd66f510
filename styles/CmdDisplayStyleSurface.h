#pragma once
// The display style of molecular surfaces (SolidSurface): the surface kind, probe radius,
// transparency, wire mesh, back side and legend, and colouring by a custom colour, one of the
// four surface schemes, a numeric atom property or a volume grid.
#include "platform/graphics/ColorMap.h"
#include "platform/model/surfaces/SolidSurface.h"
#include "framework/detail/Defined.h"
#include "styles/CmdDisplayStyle.h"

namespace Veltrane {
class VolumeWrapper;
}

namespace Veltrane_Commands {

class CmdDisplayStyleSurface : public CmdDisplayStyle {
    DECLARE_DYNAMIC(CmdDisplayStyleSurface)
public:
    // The surface schemes (GetColorSchemeName gives their names).
    enum ColorScheme { AtomCharge = 0, AtomColor = 1, InterpolatedCharge = 2, ParentColor = 3 };

    // Every constructor but the one taking a style gives the solvent style; the style is defined.
    CmdDisplayStyleSurface();
    explicit CmdDisplayStyleSurface(Veltrane::SolidSurface::SurfaceStyle style);
    // The scheme's name; a grid name that is not empty is also defined.
    CmdDisplayStyleSurface(ColorScheme scheme, const CString& gridName);
    CmdDisplayStyleSurface(const CString& schemeName, SpectrumType spectrum, int bands, float min, float max, bool clip,
                           const CString& gridName);
    // A copy reports its grid as not valid and refills its colour map from the grid.
    CmdDisplayStyleSurface(const CmdDisplayStyleSurface& other);
    ~CmdDisplayStyleSurface() override;
    // Copies neither the grid list nor the validity flags.
    CmdDisplayStyleSurface& operator=(const CmdDisplayStyleSurface& other);

    // A style word ("None", "Solvent", "Soft", "VDW") or a scheme clause with the options of the
    // common grammar; any other text leaves the solvent style. Never null.
    static CmdDisplayStyleSurface* Create(const char* text);
    // "Atom Charge", "Atom Color", "Interpolated Charge", "Parent Color"; "" for other values.
    static CString GetColorSchemeName(ColorScheme scheme);

    static double GetProbeRadiusMinimum() { return 0.1; }
    static double GetProbeRadiusMaximum() { return 5.0; }
    // Whether the radius lies within the limits (a value that is not a number does not).
    static bool ValidateProbeRadius(double radius);

    // ---- Command ----
    Veltrane::Command* Copy() const override;
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    HowBadly WantsCheckpoint() const override;

    // ---- Display style ----
    void SetInitialValues(const Veltrane::TreeRoot* root) override;
    virtual bool GetDisplayLegend() const { return displayLegend_.Get(); }
    virtual void SetDisplayLegend(bool on);

    bool GetTransparent() const { return transparent_; }
    void SetTransparent(bool on) { transparent_ = on; }
    float GetTransparencyLevel() const { return transparencyLevel_; }
    void SetTransparencyLevel(float level) { transparencyLevel_ = level; }
    bool GetWireMesh() const { return wireMesh_.Get(); }
    void SetWireMesh(bool on);
    bool IsWireMeshDefined() const { return wireMesh_.IsDefined(); }
    void UndefineWireMesh() { wireMesh_.Undefine(); }
    double GetProbeRadius() const { return probeRadius_.Get(); }
    // Stores any value; hosts check it with ValidateProbeRadius first.
    void SetProbeRadius(double radius);
    bool IsProbeRadiusDefined() const { return probeRadius_.IsDefined(); }
    void UndefineProbeRadius() { probeRadius_.Undefine(); }
    const CString& GetGrid() const { return grid_; }
    void SetGrid(const CString& grid);
    bool IsGridDefined() const { return gridDefined_; }
    void UndefineGrid() { gridDefined_ = false; }
    const CStringArray& GetGridList() const { return gridList_; }
    CStringArray& GetGridList() { return gridList_; }
    void SetColorMap(const GraphicsCore::ColorMap& map);
    const GraphicsCore::ColorMap& GetColorMap() const { return colorMap_; }
    bool IsColorSchemeValid() const { return colorSchemeValid_; }
    bool IsGridValid() const { return gridValid_; }
    bool IsDisplayStyleValid() const { return displayStyleValid_; }
    bool IsProbeRadiusValid() const { return probeRadiusValid_; }
    bool GetBackSideColorEnabled() const { return backSideColorEnabled_.Get(); }
    void SetBackSideColorEnabled(bool on);
    bool IsBackSideColorEnabledDefined() const { return backSideColorEnabled_.IsDefined(); }
    void UndefineBackSideColorEnabled() { backSideColorEnabled_.Undefine(); }
    const Common::Color& GetBackSideColor() const { return backSideColor_.Get(); }
    void SetBackSideColor(const Common::Color& color);
    bool IsBackSideColorDefined() const { return backSideColor_.IsDefined(); }
    void UndefineBackSideColor() { backSideColor_.Undefine(); }
    bool IsDisplayLegendDefined() const { return displayLegend_.IsDefined(); }
    void UndefineDisplayLegend() { displayLegend_.Undefine(); }
    bool GetBackSideTransparencyEnabled() const { return backSideTransparencyEnabled_.Get(); }
    void SetBackSideTransparencyEnabled(bool on);
    bool IsBackSideTransparencyEnabledDefined() const { return backSideTransparencyEnabled_.IsDefined(); }
    void UndefineBackSideTransparencyEnabled() { backSideTransparencyEnabled_.Undefine(); }
    float GetBackSideTransparency() const { return backSideTransparency_.Get(); }
    void SetBackSideTransparency(float level);
    bool IsBackSideTransparencyDefined() const { return backSideTransparency_.IsDefined(); }
    void UndefineBackSideTransparency() { backSideTransparency_.Undefine(); }

    // Colours by the named grid: the grid (defined), the colour-map parameters, then the grid
    // scheme's name.
    void UseGridColors(const CString& gridName, const Veltrane::ColorMapParameters& parameters);
    // The grid's range over a red, white and blue ramp.
    void FillColorMap(const Veltrane::VolumeWrapper& grid, GraphicsCore::ColorMap& map) const;
    // The same from the grid named by the command's own grid under `object`; the map stays as
    // it is when there is no such grid. The name argument is not used.
    void FillColorMap(const Veltrane::Object* object, const CString& name, GraphicsCore::ColorMap& map) const;

protected:
    bool Execute(Veltrane::ChemDoc* doc) override;
    // Gives the surface the grid scheme of the command's grid; false when no such grid exists.
    bool ApplyGridColorScheme(Veltrane::Object* root, Veltrane::SolidSurface* surface);

private:
    void ApplyColoring(Veltrane::TreeRoot& root, Veltrane::SolidSurface& surface);
    void ApplyPropertyOrGrid(Veltrane::TreeRoot& root, Veltrane::SolidSurface& surface, const CString& scheme);
    void ApplySettings(Veltrane::SolidSurface& surface) const;

    bool transparent_ = false;
    detail::Defined<bool> wireMesh_{false};
    detail::Defined<double> probeRadius_{1.4};
    CString grid_;
    bool gridDefined_ = false;
    CStringArray gridList_;
    GraphicsCore::ColorMap colorMap_;
    bool colorMapGiven_ = false;
    bool colorSchemeValid_ = true;
    bool gridValid_ = true;
    bool displayStyleValid_ = true;
    bool probeRadiusValid_ = true;
    float transparencyLevel_ = 0.5f;
    detail::Defined<bool> backSideColorEnabled_{false};
    detail::Defined<Common::Color> backSideColor_{Common::Color::LightGrey()};
    detail::Defined<bool> displayLegend_{false};
    detail::Defined<bool> backSideTransparencyEnabled_{false};
    detail::Defined<float> backSideTransparency_{0.0f};
};

} // namespace Veltrane_Commands
