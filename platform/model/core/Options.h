#pragma once
#include <array>

#include "platform/common/Color.h"
#include "platform/database/ObjectId.h"
#include "platform/geometry/Matrix4x4.h"
#include "platform/geometry/Point3d.h"
#include "platform/mfc/CString.h"

namespace Veltrane {

class ChemDoc;

// Document options and rendering settings.
struct DataModelOptions {
    DataModelOptions() = default;
    // The options of the object with this id; 0 (and any id in the stand-in) gives the defaults.
    explicit DataModelOptions(const Ostrel::ObjectId& id) : objectId(id) {}
    // A copy of `other` that carries the model id `modelId`.
    DataModelOptions(const DataModelOptions& other, uint16_t modelId);
    DataModelOptions(const DataModelOptions&) = default;
    DataModelOptions& operator=(const DataModelOptions&) = default;

    Ostrel::ObjectId objectId;
    Common::Color backgroundColor = Common::Color::Black();
    bool perspective = true;
    bool depthCue = false;
    bool showHydrogens = true;
    bool updateHydrogens = true;
    // ---- Graphics (import) ----
    // The tessellation quality of chains and surfaces: 0 draft, 1 normal, 2 fine.
    int graphicsQuality = 1;
    int GetGraphicsQuality() const { return graphicsQuality; }
    void SetGraphicsQuality(int quality) { graphicsQuality = quality; }

    // ---- View options (view commands) ----
    // Scene: background, projection (0 orthographic, 1 perspective), depth cue, line width.
    Common::Color GetBackgroundColor() const { return backgroundColor; }
    void SetBackgroundColor(const Common::Color& color) { backgroundColor = color; }
    CString GetBackgroundTexture() const { return backgroundTexture; }
    void SetBackgroundTexture(const CString& texture) { backgroundTexture = texture; }
    int GetProjectionMode() const { return perspective ? 1 : 0; }
    void SetProjectionMode(int mode) { perspective = mode != 0; }
    double GetPerspectiveAngle() const { return perspectiveAngle; }
    void SetPerspectiveAngle(double degrees) { perspectiveAngle = degrees; }
    bool GetDepthCue() const { return depthCue; }
    void SetDepthCue(bool on) { depthCue = on; }
    double GetLineWidth() const { return lineWidth; }
    void SetLineWidth(double width) { lineWidth = width; }
    // Material.
    int GetMaterialProperty() const { return materialProperty; }
    void SetMaterialProperty(int material) { materialProperty = material; }
    // Lighting: the lights 0 .. GetMaximumNumberOfLights() - 1 (other indexes read as a
    // disabled default light and are not stored), then the effects.
    struct Light {
        bool enabled = false;
        Geometry::Point3d direction{0.0, 0.0, -1.0};
        Common::Color color = Common::Color::White();
        bool operator==(const Light&) const = default;
    };
    static constexpr int kMaxLights = 4;
    static int GetMaximumNumberOfLights() { return kMaxLights; }
    bool GetLightEnabled(int i) const { return LightAt(i).enabled; }
    void SetLightEnabled(int i, bool on) { if (ValidLight(i)) lights[size_t(i)].enabled = on; }
    Geometry::Point3d GetLightDirection(int i) const { return LightAt(i).direction; }
    void SetLightDirection(int i, const Geometry::Point3d& d) { if (ValidLight(i)) lights[size_t(i)].direction = d; }
    Common::Color GetLightColor(int i) const { return LightAt(i).color; }
    void SetLightColor(int i, const Common::Color& c) { if (ValidLight(i)) lights[size_t(i)].color = c; }
    double GetAmbientOcclusionLevel() const { return ambientOcclusionLevel; }
    void SetAmbientOcclusionLevel(double level) { ambientOcclusionLevel = level; }
    double GetShadowLevel() const { return shadowLevel; }
    void SetShadowLevel(double level) { shadowLevel = level; }
    double GetCircleOfConfusion() const { return circleOfConfusion; }
    void SetCircleOfConfusion(double size) { circleOfConfusion = size; }
    double GetFocusPlane() const { return focusPlane; }
    void SetFocusPlane(double z) { focusPlane = z; }
    double GetBrightness() const { return brightness; }
    void SetBrightness(double value) { brightness = value; }
    double GetContrast() const { return contrast; }
    void SetContrast(double value) { contrast = value; }
    // The view transformation: model matrix, view size and the adjustments of the near and far
    // clipping planes (added to the planes the renderer derives from the content).
    const Geometry::Matrix4x4& GetModelMatrix() const { return modelMatrix; }
    void SetModelMatrix(const Geometry::Matrix4x4& m) { modelMatrix = m; }
    double GetViewSize() const { return viewSize; }
    void SetViewSize(double size) { viewSize = size; }
    double GetZFarAdj() const { return zFarAdj; }
    void SetZFarAdj(double adj) { zFarAdj = adj; }
    double GetZNearAdj() const { return zNearAdj; }
    void SetZNearAdj(double adj) { zNearAdj = adj; }

    // Applies the set to the document: the rendering options and the view transformation (a
    // non-finite matrix or size leaves the document's). The hydrogen switches stay the
    // document's own.
    void UpdateOptions(ChemDoc* doc) const;

    CString backgroundTexture;
    double perspectiveAngle = 30.0;
    double lineWidth = 1.0;
    int materialProperty = 0;
    std::array<Light, kMaxLights> lights = DefaultLights();
    double ambientOcclusionLevel = 0.0;
    double shadowLevel = 0.0;
    double circleOfConfusion = 0.0;
    double focusPlane = 0.0;
    double brightness = 0.0;
    double contrast = 0.0;
    Geometry::Matrix4x4 modelMatrix;
    double viewSize = 20.0;
    double zFarAdj = 0.0;
    double zNearAdj = 0.0;

    bool operator==(const DataModelOptions&) const = default;

private:
    static bool ValidLight(int i) { return i >= 0 && i < kMaxLights; }
    const Light& LightAt(int i) const;
    static std::array<Light, kMaxLights> DefaultLights();
};

} // namespace Veltrane
