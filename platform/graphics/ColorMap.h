#pragma once
// GraphicsCore::ColorMap: maps a value range onto a three-colour ramp.
//
// Values from `begin` to `end` run from the low colour through the middle colour (at the
// midpoint) to the high colour; values outside the range take the colour of the nearer end.
// A ramp that is not smooth gives three equal bands of flat colour instead of a blend. A map
// whose begin equals its end, and a value that is not a number, give the middle colour.
#include "platform/common/Color.h"

namespace GraphicsCore {

class ColorMap {
public:
    // The range 0 to 1 over a smooth black, grey and white ramp.
    ColorMap();

    void SetBeginEnd(double begin, double end);
    double GetBegin() const { return begin_; }
    double GetEnd() const { return end_; }

    void Ramp(const Common::Color& low, const Common::Color& middle, const Common::Color& high, bool smooth);
    const Common::Color& GetLowColor() const { return low_; }
    const Common::Color& GetMiddleColor() const { return middle_; }
    const Common::Color& GetHighColor() const { return high_; }
    bool IsSmooth() const { return smooth_; }

    Common::Color GetColor(double value) const;

    bool operator==(const ColorMap& other) const = default;

private:
    double begin_ = 0.0;
    double end_ = 1.0;
    Common::Color low_, middle_, high_;
    bool smooth_ = true;
};

} // namespace GraphicsCore
