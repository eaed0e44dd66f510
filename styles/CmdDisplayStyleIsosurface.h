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

    float GetLineWidth() const { return lineWidth_; }
    void SetLineWidth(float width);
    bool IsLineWidthDefined() const { return lineWidthDefined_; }
    void UndefineLineWidth() { lineWidthDefined_ = false; }
    bool GetTransparent() const { return transparent_; }
    void SetTransparent(bool on);
    bool IsTransparentDefined() const { return transparentDefined_; }
    void UndefineTransparent() { transparentDefined_ = false; }
    float GetIsovalue() const { return isovalue_; }
    void SetIsovalue(float value);
    bool IsIsovalueDefined() const { return isovalueDefined_; }
    void UndefineIsovalue() { isovalueDefined_ = false; }
    bool GetBoundary() const { return boundary_; }
    void SetBoundary(bool on);
    bool IsBoundaryDefined() const { return boundaryDefined_; }
    void UndefineBoundary() { boundaryDefined_ = false; }
    // The transparency level belongs to the volumetric display; setting it defines nothing.
    float GetTransparencyLevel() const { return volumetric_.transparencyLevel; }
    void SetTransparencyLevel(float level) { volumetric_.transparencyLevel = level; }
    const Common::Color& GetBackSideColor() const { return backSideColor_; }
    void SetBackSideColor(const Common::Color& color);
    bool IsBackSideColorDefined() const { return backSideColorDefined_; }
    void UndefineBackSideColor() { backSideColorDefined_ = false; }
    bool GetBackSideColorEnabled() const { return backSideColorEnabled_; }
    void SetBackSideColorEnabled(bool on);
    bool IsBackSideColorEnabledDefined() const { return backSideColorEnabledDefined_; }
    void UndefineBackSideColorEnabled() { backSideColorEnabledDefined_ = false; }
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

    float lineWidth_ = 1.0f;
    bool transparent_ = true;
    float isovalue_ = 1.0f;
    bool boundary_ = false;
    Veltrane::VolumetricDisplayProperties volumetric_;
    Common::LegacyArray<int> histogramCounts_;
    float histogramMinimum_ = 0.0f;
    float histogramMaximum_ = 0.0f;
    bool backSideColorEnabled_ = true;
    Common::Color backSideColor_ = Common::Color::LightGrey();
    bool lineWidthDefined_ = false;
    bool transparentDefined_ = false;
    bool isovalueDefined_ = false;
    bool volumetricDefined_ = false;
    bool histogramDefined_ = false;
    bool boundaryDefined_ = false;
    bool gridDefined_ = false;
    bool backSideColorEnabledDefined_ = false;
    bool backSideColorDefined_ = false;
    CString grid_;
    CStringArray gridList_;
    GraphicsCore::ColorMap colorMap_;
    bool colorMapGiven_ = false;
    bool gridValid_ = true;
};

} // namespace Veltrane_Commands
