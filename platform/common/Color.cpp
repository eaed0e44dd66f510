/*
 * Turns channel values given as doubles into bytes, and the bytes into a packed integer or hex
 * text. The constructor and both setters go through ToByte, so a colour keeps the rounded bytes
 * and not the exact fractions it was given.
 */
#include "platform/common/Color.h"

#include <cmath>
#include <cstdio>

namespace Common {

namespace {

std::uint8_t ToByte(double channel) {
    if (!(channel > 0.0))  // also NaN
        return 0;
    if (channel >= 1.0)
        return 255;
    // For 0.5 the product is 127.5 and lround takes halves away from zero, giving 128, so Grey()
    // reads back as about 0.502.
    return static_cast<std::uint8_t>(std::lround(channel * 255.0));
}

} // namespace

Color::Color(double r, double g, double b, double a) { SetRGB(r, g, b, a); }

void Color::SetRGB(double r, double g, double b, double a) {
    red_ = ToByte(r);
    green_ = ToByte(g);
    blue_ = ToByte(b);
    alpha_ = ToByte(a);
}

void Color::SetAlpha(double a) { alpha_ = ToByte(a); }

std::uint32_t Color::GetRGBA() const {
    // Each shifted byte is widened first, since a promoted int cannot hold 255 << 24.
    return (std::uint32_t{red_} << 24) | (std::uint32_t{green_} << 16) | (std::uint32_t{blue_} << 8) | alpha_;
}

std::string Color::ToHex() const {
    // One '#', eight hex digits and the terminator.
    char text[10];
    std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", red_, green_, blue_, alpha_);
    return text;
}

Color Color::Black() { return Color(0.0, 0.0, 0.0); }
Color Color::Red() { return Color(1.0, 0.0, 0.0); }
Color Color::Green() { return Color(0.0, 1.0, 0.0); }
Color Color::Blue() { return Color(0.0, 0.0, 1.0); }
Color Color::Yellow() { return Color(1.0, 1.0, 0.0); }
Color Color::Cyan() { return Color(0.0, 1.0, 1.0); }
Color Color::Magenta() { return Color(1.0, 0.0, 1.0); }
Color Color::Orange() { return Color(1.0, 0.5, 0.0); }
Color Color::Grey() { return Color(0.5, 0.5, 0.5); }
Color Color::LightGrey() { return Color(0.75, 0.75, 0.75); }
Color Color::DarkGrey() { return Color(0.25, 0.25, 0.25); }

} // namespace Common
