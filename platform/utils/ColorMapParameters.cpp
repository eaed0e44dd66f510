/*
 * Turns a number into a colour in two steps: MapValue brings the value to a position from 0 to 1,
 * snapping it to a band if there are any, and GetSpectrumColor blends the two stops around that
 * position. The spectra sit in one constant table, searched by a normalised name.
 */
#include "platform/utils/ColorMapParameters.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

namespace Veltrane {

namespace {

struct Spectrum {
    const char* key;  // the name without blanks and hyphens, lower case
    std::vector<Common::Color> stops;
};

// The table is built on first use. GetSpectrumColor falls back to the entry at index 1, so
// "bluegreenred" must stay second.
const std::vector<Spectrum>& Spectra()
{
    using Common::Color;
    static const Color violet(0.5, 0.0, 1.0);
    static const std::vector<Spectrum> spectra = {
        {"blackwhite", {Color::Black(), Color::White()}},
        {"bluegreenred", {Color::Blue(), Color::Green(), Color::Red()}},
        {"bluered", {Color::Blue(), Color::Red()}},
        {"bluewhitered", {Color::Blue(), Color::White(), Color::Red()}},
        {"redblue", {Color::Red(), Color::Blue()}},
        {"rainbow1", {Color::Red(), Color::Yellow(), Color::Green(), Color::Cyan(), Color::Blue()}},
        {"rainbow1reversed", {Color::Blue(), Color::Cyan(), Color::Green(), Color::Yellow(), Color::Red()}},
        {"rainbow2", {violet, Color::Blue(), Color::Cyan(), Color::Green(), Color::Yellow(), Color::Red()}},
        {"rainbow2reversed", {Color::Red(), Color::Yellow(), Color::Green(), Color::Cyan(), Color::Blue(), violet}},
        {"redwhiteblue", {Color::Red(), Color::White(), Color::Blue()}},
        {"redgreenblue", {Color::Red(), Color::Green(), Color::Blue()}},
        {"whiteblack", {Color::White(), Color::Black()}},
    };
    return spectra;
}

std::string SpectrumKey(const CString& name)
{
    std::string key;
    key.reserve(size_t(name.GetLength()));
    // The cast matters because std::tolower is undefined for negative values, which a plain char
    // can hold.
    for (char c : name.str())
        if (c != ' ' && c != '-') key += char(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

const Spectrum* FindSpectrum(const CString& name)
{
    const std::string key = SpectrumKey(name);
    for (const Spectrum& s : Spectra())
        if (key == s.key) return &s;
    return nullptr;
}

Common::Color Blend(const Common::Color& a, const Common::Color& b, double f)
{
    return Common::Color(a.GetRed() + (b.GetRed() - a.GetRed()) * f, a.GetGreen() + (b.GetGreen() - a.GetGreen()) * f,
                         a.GetBlue() + (b.GetBlue() - a.GetBlue()) * f, a.GetAlpha() + (b.GetAlpha() - a.GetAlpha()) * f);
}

} // namespace

ColorMapParameters::ColorMapParameters() : ColorMapParameters("Blue-Green-Red", false, 0.0, 1.0, 4) {}

ColorMapParameters::ColorMapParameters(const CString& spectrumName, bool clip, double min, double max, int bands)
    : spectrumName_(spectrumName), clip_(clip), min_(min), max_(max), bands_(bands)
{
}

bool ColorMapParameters::IsKnownSpectrum(const CString& spectrumName) { return FindSpectrum(spectrumName) != nullptr; }

Common::Color ColorMapParameters::GetSpectrumColor(const CString& spectrumName, double t)
{
    const Spectrum* spectrum = FindSpectrum(spectrumName);
    if (!spectrum) spectrum = &Spectra()[1];
    const std::vector<Common::Color>& stops = spectrum->stops;
    if (!(t > 0.0)) return stops.front();  // also NaN
    if (t >= 1.0) return stops.back();
    // Five stops span four intervals: t = 0.6 gives 2.4, so the colour lies 40% of the way from
    // stop 2 to stop 3. The limit on `low` keeps `low + 1` a valid index.
    const double scaled = t * double(stops.size() - 1);
    const size_t low = std::min(size_t(scaled), stops.size() - 2);
    return Blend(stops[low], stops[low + 1], scaled - double(low));
}

bool ColorMapParameters::MapValue(double value, Common::Color& color) const
{
    if (std::isnan(value)) return false;
    // The ends are sorted for the clip test only; the division below keeps their order, so with
    // minimum 10 and maximum 0 a value of 2 gives t = 0.8.
    const double low = std::min(min_, max_), high = std::max(min_, max_);
    if (clip_ && (value < low || value > high)) return false;
    double t = 0.5;
    // The middle also serves when the difference of the ends overflows or is not finite.
    if (max_ != min_ && std::isfinite(max_ - min_)) t = std::clamp((value - min_) / (max_ - min_), 0.0, 1.0);
    // One band is handled apart because the formula below would divide by zero.
    if (bands_ == 1) {
        t = 0.5;
    } else if (bands_ > 1) {
        // The band index is computed in double so that a huge band count cannot overflow.
        const double band = std::min(std::floor(t * double(bands_)), double(bands_ - 1));
        // With 4 bands, t = 0.6 falls in band 2 and becomes 2/3; t = 1 would give band 4 and is
        // held at 3, the spectrum's end.
        t = band / double(bands_ - 1);
    }
    color = GetSpectrumColor(spectrumName_, t);
    return true;
}

// Spectrum names are compared as written, so two spellings of one spectrum make the parameters
// unequal although they map alike.
bool ColorMapParameters::operator==(const ColorMapParameters& other) const
{
    return spectrumName_ == other.spectrumName_ && clip_ == other.clip_ && min_ == other.min_ && max_ == other.max_ &&
           bands_ == other.bands_;
}

} // namespace Veltrane
