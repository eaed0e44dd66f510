/*
 * Turns a number into a colour in two steps: GetColor first scales the value to a position t from
 * 0 to 1 within the range, then picks a flat band or blends two neighbouring ramp colours.
 */
#include "platform/graphics/ColorMap.h"

#include <cmath>

namespace GraphicsCore {

namespace {

// Interpolates each channel linearly, alpha included; t of 0 gives a and t of 1 gives b.
Common::Color Blend(const Common::Color& a, const Common::Color& b, double t)
{
    return Common::Color(a.GetRed() + (b.GetRed() - a.GetRed()) * t, a.GetGreen() + (b.GetGreen() - a.GetGreen()) * t,
                         a.GetBlue() + (b.GetBlue() - a.GetBlue()) * t, a.GetAlpha() + (b.GetAlpha() - a.GetAlpha()) * t);
}

} // namespace

ColorMap::ColorMap() : low_(Common::Color::Black()), middle_(Common::Color::Grey()), high_(Common::Color::White()) {}

void ColorMap::SetBeginEnd(double begin, double end)
{
    begin_ = begin;
    end_ = end;
}

void ColorMap::Ramp(const Common::Color& low, const Common::Color& middle, const Common::Color& high, bool smooth)
{
    low_ = low;
    middle_ = middle;
    high_ = high;
    smooth_ = smooth;
}

Common::Color ColorMap::GetColor(double value) const
{
    const double span = end_ - begin_;
    double t = 0.5;
    if (std::isfinite(span) && span != 0.0 && !std::isnan(value)) {
        // A reversed range works too: with begin 10 and end 0, the value 7.5 gives -2.5 / -10 =
        // 0.25.
        t = (value - begin_) / span;
        t = t < 0.0 ? 0.0 : t > 1.0 ? 1.0 : t;  // also an infinite value
    }
    if (!smooth_) return t < 1.0 / 3.0 ? low_ : t <= 2.0 / 3.0 ? middle_ : high_;
    return t <= 0.5 ? Blend(low_, middle_, t * 2.0) : Blend(middle_, high_, (t - 0.5) * 2.0);
}

} // namespace GraphicsCore
