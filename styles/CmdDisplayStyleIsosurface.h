#pragma once
// The display style of isosurfaces (IsosurfaceObject): drawing style, line width, transparency,
// isovalue, boundary, back-side colour, volumetric display, histogram, and colouring by a custom
// colour or by another volume grid. Every setting carries a defined flag; only defined settings
// are applied.
#include <vector>

#include "platform/common/Color.h"
#include "platform/common/LegacyArray.h"
#include "platform/graphics/ColorMap.h"
#include "platform/model/surfaces/IsosurfaceDisplay.h"
#include "platform/model/surfaces/Surfaces.h"
#include "framework/detail/Defined.h"
#include "styles/CmdDisplayStyle.h"
#include "styles/VolumeHistogram.h"

namespace Veltrane {
class VolumeWrapper;
}

namespace Veltrane_Commands {

class CmdDisplayStyleIsosurface : public CmdDisplayStyle {
    DECLARE_DYNAMIC(CmdDisplayStyleIsosurface)
public:
    enum Style { Off = 0, SolidStyle = 1, TriangleMesh = 2, QuadMesh = 3, Volume = 4 };

    CmdDisplayStyleIsosurface();
    // A copy refills its colour map from the grid when it applies grid colours.
    CmdDisplayStyleIsosurface(const CmdDisplayStyleIsosurface& other);
    ~CmdDisplayStyleIsosurface() override;
    // Copies every field but the grid list.
    CmdDisplayStyleIsosurface& operator=(const CmdDisplayStyleIsosurface& other);

    // A style word ("Off", "Solid", "TriangleMesh", "QuadMesh", "Volume"; none gives the
    // triangle mesh) or a scheme clause of the common grammar. Never null.
    static CmdDisplayStyleIsosurface* Create(const char* text);

    // ---- Command ----
    Veltrane::Command* Copy() const override;
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;

    // ---- Display style ----
    void SetInitialValues(const Veltrane::TreeRoot* root) override;

    float GetLineWidth() const { return lineWidth_.Get(); }
    void SetLineWidth(float width);
    bool IsLineWidthDefined() const { return lineWidth_.IsDefined(); }
    void UndefineLineWidth() { lineWidth_.Undefine(); }
    bool GetTransparent() const { return transparent_.Get(); }
    void SetTransparent(bool on);
    bool IsTransparentDefined() const { return transparent_.IsDefined(); }
    void UndefineTransparent() { transparent_.Undefine(); }
    float GetIsovalue() const { return isovalue_.Get(); }
    void SetIsovalue(float value);
    bool IsIsovalueDefined() const { return isovalue_.IsDefined(); }
    void UndefineIsovalue() { isovalue_.Undefine(); }
    bool GetBoundary() const { return boundary_.Get(); }
    void SetBoundary(bool on);
    bool IsBoundaryDefined() const { return boundary_.IsDefined(); }
    void UndefineBoundary() { boundary_.Undefine(); }
    // The transparency level belongs to the volumetric display; setting it defines nothing.
    float GetTransparencyLevel() const { return volumetric_.transparencyLevel; }
    void SetTransparencyLevel(float level) { volumetric_.transparencyLevel = level; }
    const Common::Color& GetBackSideColor() const { return backSideColor_.Get(); }
    void SetBackSideColor(const Common::Color& color);
    bool IsBackSideColorDefined() const { return backSideColor_.IsDefined(); }
    void UndefineBackSideColor() { backSideColor_.Undefine(); }
    bool GetBackSideColorEnabled() const { return backSideColorEnabled_.Get(); }
    void SetBackSideColorEnabled(bool on);
    bool IsBackSideColorEnabledDefined() const { return backSideColorEnabled_.IsDefined(); }
    void UndefineBackSideColorEnabled() { backSideColorEnabled_.Undefine(); }
    const CString& GetGrid() const { return grid_; }
    void SetGrid(const CString& grid);
    bool IsGridDefined() const { return gridDefined_; }
    void UndefineGrid() { gridDefined_ = false; }
    const CStringArray& GetGridList() const { return gridList_; }
    CStringArray& GetGridList() { return gridList_; }
    bool IsGridValid() const { return gridValid_; }
    void SetColorMap(const GraphicsCore::ColorMap& map);
    const GraphicsCore::ColorMap& GetColorMap() const { return colorMap_; }

    void SetVolumetricDisplayProperties(float value1, float value2, bool flag, const Common::ColorArray& colors,
                                        float transparencyLevel, const std::vector<bool>& switches);
    void GetVolumetricDisplayProperties(float& value1, float& value2, bool& flag, Common::ColorArray& colors,
                                        float& transparencyLevel, std::vector<bool>& switches) const;
    bool IsVolumetricDisplayDefined() const { return volumetricDefined_; }
    void UndefineVolumetricDisplayProperties() { volumetricDefined_ = false; }
    void SetHistogramProperties(const Common::LegacyArray<int>& counts, float minimum, float maximum);
    void GetHistogramProperties(Common::LegacyArray<int>& counts, float& minimum, float& maximum) const;
    bool IsHistogramDefined() const { return histogramDefined_; }
    void UndefineHistogram() { histogramDefined_ = false; }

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
    // Applies the grid scheme of the command's grid; false when no such grid exists.
    bool ApplyGridColorScheme(Veltrane::Object* root, Veltrane::IsosurfaceObject* isosurface);

private:
    void Apply(Veltrane::TreeRoot& root, Veltrane::IsosurfaceObject& isosurface);

    detail::Defined<float> lineWidth_{1.0f};
    detail::Defined<bool> transparent_{true};
    detail::Defined<float> isovalue_{1.0f};
    detail::Defined<bool> boundary_{false};
    Veltrane::VolumetricDisplayProperties volumetric_;
    Common::LegacyArray<int> histogramCounts_;
    float histogramMinimum_ = 0.0f;
    float histogramMaximum_ = 0.0f;
    detail::Defined<bool> backSideColorEnabled_{true};
    detail::Defined<Common::Color> backSideColor_{Common::Color::LightGrey()};
    bool volumetricDefined_ = false;
    bool histogramDefined_ = false;
    bool gridDefined_ = false;
    CString grid_;
    CStringArray gridList_;
    GraphicsCore::ColorMap colorMap_;
    bool colorMapGiven_ = false;
    bool gridValid_ = true;
};

} // namespace Veltrane_Commands
