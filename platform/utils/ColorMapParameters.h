#pragma once
// Veltrane::ColorMapParameters: how numeric values are mapped onto colours.
//
// A value v runs from the minimum (t = 0) to the maximum (t = 1) along a spectrum: a list of
// colour stops blended linearly. With n >= 1 bands the range is cut into n bands of flat
// colour (band k of n takes the spectrum at k / (n - 1); one band takes its middle); with 0 or
// fewer bands the blend is continuous, and a very large band count is as good as continuous.
// Values outside the range take the colour of the nearer end, unless clipping is on: then they
// have no colour. A range whose ends are equal maps every value to the middle of the spectrum;
// an inverted range (minimum above maximum) runs the spectrum backwards. A value that is not a
// number has no colour.
//
// Spectrum names are matched without regard to case, blanks and hyphens ("BlueGreenRed" is
// "Blue-Green-Red"); an unknown name stands for "Blue-Green-Red".
#include "platform/common/Color.h"
#include "platform/mfc/CString.h"

namespace Veltrane {

class ColorMapParameters {
public:
    // "Blue-Green-Red", no clipping, 0.0 to 1.0, 4 bands.
    ColorMapParameters();
    ColorMapParameters(const CString& spectrumName, bool clip, double min, double max, int bands);

    const CString& GetSpectrumName() const { return spectrumName_; }
    void SetSpectrumName(const CString& name) { spectrumName_ = name; }
    bool GetClip() const { return clip_; }
    void SetClip(bool clip) { clip_ = clip; }
    float GetMin() const { return float(min_); }
    float GetMax() const { return float(max_); }
    double GetMinValue() const { return min_; }
    double GetMaxValue() const { return max_; }
    void SetMin(double min) { min_ = min; }
    void SetMax(double max) { max_ = max; }
    int GetBands() const { return bands_; }
    void SetBands(int bands) { bands_ = bands; }

    // The colour of a value; false (colour untouched) for a clipped value or one that is not a number.
    bool MapValue(double value, Common::Color& color) const;
    // The colour at position t (0 to 1, clamped) of a spectrum.
    static Common::Color GetSpectrumColor(const CString& spectrumName, double t);
    // Whether the name is one of the twelve known spectra.
    static bool IsKnownSpectrum(const CString& spectrumName);

    bool operator==(const ColorMapParameters& other) const;
    bool operator!=(const ColorMapParameters& other) const { return !(*this == other); }

private:
    CString spectrumName_;
    bool clip_;
    double min_, max_;
    int bands_;
};

} // namespace Veltrane
