#pragma once
// The state every colouring command carries: optional values that its run applies only when
// defined. A pair has two levels: Define records a value found in the document and makes it the
// value to apply only while none has been set; Set sets the value to apply; Undefine resets both.
#include <vector>

#include "coloring/ColorSchemeLists.h"
#include "coloring/ColorSchemeNames.h"
#include "platform/common/Color.h"
#include "platform/common/LegacyArray.h"
#include "platform/mfc/Collections.h"
#include "platform/mfc/CString.h"
#include "platform/utils/ColorMapParameters.h"

namespace Veltrane {
class OrdCollection;
}

namespace Veltrane_Commands {

template <class T>
class DefinableValue {
public:
    DefinableValue() : value(), defaultValue() {}
    DefinableValue(const T& d, bool isDefined) : value(d), defaultValue(d), defined(isDefined) {}

    void Define(const T& x)
    {
        value = x;
        defined = true;
    }
    const T& Get() const { return value; }
    T& Get() { return value; }
    bool IsDefined() const { return defined; }
    void Undefine()
    {
        value = defaultValue;
        defined = false;
    }

private:
    T value;
    T defaultValue;
    bool defined = false;
};

template <class T>
class DefinableValuePair {
public:
    DefinableValuePair() = default;
    DefinableValuePair(const T& d, bool isDefined) : current(d, isDefined) {}

    void Define(const T& x)
    {
        first.Define(x);
        if (!current.IsDefined()) current.Define(x);
    }
    void Set(const T& x) { current.Define(x); }
    const T& Get() const { return current.Get(); }
    T& Get() { return current.Get(); }
    bool IsDefined() const { return current.IsDefined(); }
    void Undefine()
    {
        current.Undefine();
        first.Undefine();
    }
    // Undefines the value to apply only; the value found in the document stays.
    void UndefineCurrent() { current.Undefine(); }

private:
    DefinableValue<T> first;
    DefinableValue<T> current;
};

// Black is the default colour of a definable colour (Common::Color's own default).
namespace Coloring {

// The values of the grid behind an isosurface, in 100 bins.
struct HistogramData {
    float minimum = 0.0f;
    float maximum = 0.0f;
    Common::LegacyArray<int> counts;
    bool operator==(const HistogramData& other) const
    {
        return minimum == other.minimum && maximum == other.maximum && counts == other.counts;
    }
    bool operator!=(const HistogramData& other) const { return !(*this == other); }
};

// The six volumetric display properties of an isosurface, in the model's order.
struct VolumetricDisplayData {
    float value1 = 0.0f;
    float value2 = 0.0f;
    bool flag = false;
    Common::ColorArray colors{0, 1};
    float transparencyLevel = 1.0f;
    std::vector<bool> switches;
    bool operator==(const VolumetricDisplayData& other) const
    {
        return value1 == other.value1 && value2 == other.value2 && flag == other.flag && colors == other.colors &&
               transparencyLevel == other.transparencyLevel && switches == other.switches;
    }
    bool operator!=(const VolumetricDisplayData& other) const { return !(*this == other); }
};

class ColoringState {
public:
    ColoringState();
    ColoringState(SpectrumType spectrum, int bands, bool clip);
    ColoringState(SpectrumType spectrum, int bands, float min, float max, bool clip);

    // Colour.
    void DefineColor(const Common::Color& c) { color_.Define(c); }
    void SetColor(const Common::Color& c) { color_.Set(c); }
    Common::Color GetColor() const { return color_.Get(); }
    bool IsColorDefined() const { return color_.IsDefined(); }
    void UndefineColor() { color_.Undefine(); }

    // Scheme: setting a scheme other than the custom-colour one drops a custom colour.
    void SetScheme(const CString& name);
    void DefineScheme(const CString& name);
    CString GetScheme() const { return scheme_.Get(); }
    bool IsSchemeDefined() const { return scheme_.IsDefined(); }
    void UndefineScheme() { scheme_.Undefine(); }

    // Colour map.
    void DefineColorMap(const Veltrane::ColorMapParameters& p) { colorMap_.Define(p); }
    void SetColorMap(const Veltrane::ColorMapParameters& p) { colorMap_.Set(p); }
    Veltrane::ColorMapParameters GetColorMap() const { return colorMap_.Get(); }
    bool IsColorMapDefined() const { return colorMap_.IsDefined(); }
    void UndefineColorMap() { colorMap_.Undefine(); }

    // Default scheme (one level).
    void DefineDefaultScheme(const CString& name)
    {
        defaultScheme_ = name;
        defaultSchemeDefined_ = true;
    }
    CString GetDefaultScheme() const { return defaultScheme_; }
    bool IsDefaultSchemeDefined() const { return defaultSchemeDefined_; }
    void UndefineDefaultScheme()
    {
        defaultScheme_.Empty();
        defaultSchemeDefined_ = false;
    }

    // A custom colour is defined together with the custom-colour scheme.
    bool IsCustomColorDefined() const;
    // Colour, scheme and colour map; the default scheme, the min/max switch and the lists stay.
    void UndefineAll();

    bool CheckAutoCalculateMinMaxValues() const { return autoCalculateMinMax_; }
    void SetAutoCalculateMinMaxValues(bool on) { autoCalculateMinMax_ = on; }

    const CStringArray& GetSchemeList() const { return schemeList_; }
    CStringArray& GetSchemeList() { return schemeList_; }
    void GetSchemeList(CStringArray& out) const { out.Append(schemeList_); }
    const CStringArray& GetColorMappableSchemeList() const { return colorMappableSchemeList_; }
    CStringArray& GetColorMappableSchemeList() { return colorMappableSchemeList_; }
    void GetColorMappableSchemeList(CStringArray& out) const { out.Append(colorMappableSchemeList_); }
    const CStringArray& GetColorMappablePropertyList() const { return colorMappablePropertyList_; }
    CStringArray& GetColorMappablePropertyList() { return colorMappablePropertyList_; }
    void GetColorMappablePropertyList(CStringArray& out) const { out.Append(colorMappablePropertyList_); }

    void AssembleSchemeList(const SchemeListAssembler& assembler);
    void AssembleColorMappableSchemeList(const ColorMappableSchemeListAssembler& assembler);
    void AssembleColorMappablePropertyList(const ColorMappablePropertyListAssembler& assembler);

    // The current colour map's bounds become the range of the numeric property named by the
    // current scheme over the objects (bounds no object gives stay).
    void CalculateMinMaxColorMappingValues(const Veltrane::OrdCollection& objects);

private:
    DefinableValuePair<Common::Color> color_{Common::Color::FromBytes(0, 255, 0, 255), false};
    DefinableValuePair<CString> scheme_;
    CString defaultScheme_;
    bool defaultSchemeDefined_ = false;
    DefinableValuePair<Veltrane::ColorMapParameters> colorMap_;
    bool autoCalculateMinMax_ = false;
    CStringArray schemeList_;
    CStringArray colorMappableSchemeList_;
    CStringArray colorMappablePropertyList_;
};

} // namespace Coloring
} // namespace Veltrane_Commands
