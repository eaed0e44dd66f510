#pragma once
// Common::Color: red, green, blue and alpha bytes. Channels given as doubles lie in 0..1; they
// are clamped and rounded to the nearest byte (NaN reads as 0).
#include <cstdint>
#include <string>

#include "platform/common/LegacyArray.h"

namespace Common {

class Color {
public:
    Color() = default;  // opaque black
    Color(double r, double g, double b, double a = 1.0);
    static Color FromBytes(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255)
    {
        Color color;
        color.red_ = r;
        color.green_ = g;
        color.blue_ = b;
        color.alpha_ = a;
        return color;
    }

    void SetRGB(double r, double g, double b, double a = 1.0);
    void SetAlpha(double a);

    std::uint8_t GetRedByte() const { return red_; }
    std::uint8_t GetGreenByte() const { return green_; }
    std::uint8_t GetBlueByte() const { return blue_; }
    std::uint8_t GetAlphaByte() const { return alpha_; }
    double GetRed() const { return red_ / 255.0; }
    double GetGreen() const { return green_ / 255.0; }
    double GetBlue() const { return blue_ / 255.0; }
    double GetAlpha() const { return alpha_ / 255.0; }

    std::uint32_t GetRGBA() const;  // 0xRRGGBBAA
    std::string ToHex() const;      // "#RRGGBBAA", upper-case

    bool operator==(const Color& other) const = default;

    static Color Black();
    static Color White() { return FromBytes(255, 255, 255); }
    static Color Red();
    static Color Green();
    static Color Blue();
    static Color Yellow();
    static Color Cyan();
    static Color Magenta();
    static Color Orange();
    static Color Grey();       // 0.5
    static Color LightGrey();  // 0.75
    static Color DarkGrey();   // 0.25

private:
    std::uint8_t red_ = 0;
    std::uint8_t green_ = 0;
    std::uint8_t blue_ = 0;
    std::uint8_t alpha_ = 255;
};

// An array of colours; the growth hint of the constructor is ignored.
class ColorArray : public LegacyArray<Color> {
public:
    explicit ColorArray(int size = 0, int grow = 1) : LegacyArray<Color>(size) { (void)grow; }
};

} // namespace Common
