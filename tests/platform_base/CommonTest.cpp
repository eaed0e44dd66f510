/*
 * Checks small value types and helpers: colours, a type-erased value, fractions, text conversion
 * and lookup, an id list behind an interface, and seeded random numbers. The tests use local
 * objects, apart from the string loader's single instance and the default random seed, which is
 * shared state that its test puts back.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include <boost/make_shared.hpp>

#include "platform/common/AnyType.h"
#include "platform/common/Color.h"
#include "platform/common/Rational.h"
#include "platform/common/StringLoader.h"
#include "platform/common/Vector.h"
#include "platform/utils/Random.h"

using Common::Color;

namespace {

TEST(ColorTest, BytesAndDoublesRoundTrip) {
    EXPECT_EQ(Color().GetRGBA(), 0x000000FFu);  // opaque black
    EXPECT_EQ(Color(), Color::Black());
    // Runs through every byte value, because a conversion back that truncated instead of rounding
    // could lose one for some of them.
    for (int byte = 0; byte <= 255; ++byte) {
        const auto b = static_cast<std::uint8_t>(byte);
        const Color fromBytes = Color::FromBytes(b, 0, 0, b);
        const Color fromDoubles(fromBytes.GetRed(), 0.0, 0.0, fromBytes.GetAlpha());
        EXPECT_EQ(fromDoubles, fromBytes) << byte;
    }
    // Components are limited to the range 0 to 1 and NaN counts as 0. So -0.5 gives 00, 2.0 gives
    // FF, and 0.5 * 255 = 127.5 rounds up to 128, which is 80 in hex.
    const Color clamped(-0.5, 2.0, std::nan(""), 0.5);
    EXPECT_EQ(clamped.ToHex(), "#00FF0080");
    EXPECT_EQ(Color::FromBytes(0xAB, 0xCD, 0xEF, 0x12).ToHex(), "#ABCDEF12");
    EXPECT_EQ(Color::LightGrey().GetRedByte(), 191);

    Color blue;
    blue.SetRGB(0, 0, 1);
    EXPECT_EQ(blue, Color::Blue());
    EXPECT_NE(blue, Color::Green());

    Common::ColorArray colors(0, 1);
    EXPECT_TRUE(colors == Common::ColorArray());
    colors.Add(Color::Red());
    EXPECT_TRUE(colors != Common::ColorArray());
}

TEST(AnyTypeTest, EqualityComparesTypeAndValue) {
    EXPECT_EQ(Common::AnyType(), Common::AnyType());
    EXPECT_EQ(Common::AnyType(3), Common::AnyType(3));
    EXPECT_NE(Common::AnyType(3), Common::AnyType(3L));  // different types
    EXPECT_NE(Common::AnyType(3), Common::AnyType());
    // A string literal is held as std::string. Otherwise the two types would differ and the values
    // would compare unequal.
    EXPECT_EQ(Common::AnyType("text"), Common::AnyType(std::string("text")));
    EXPECT_NE(Common::AnyType(std::set<int>{1}), Common::AnyType(std::set<int>{1}));  // not comparable

    Common::AnyType mark(true);
    EXPECT_TRUE(mark.Is<bool>());
    EXPECT_TRUE(mark.Get<bool>());
    // GetPtr reports a wrong type with null, while Get throws, so GetPtr suits code that is only
    // probing for a type.
    EXPECT_EQ(mark.GetPtr<int>(), nullptr);
    EXPECT_THROW(mark.Get<int>(), std::bad_cast);
    mark.Clear();
    EXPECT_TRUE(mark.IsEmpty());
}

TEST(RationalTest, NormalisesAndAdds) {
    // 2/-4 is reduced by 2 and the sign moves to the numerator, giving -1/2. One form for each
    // value lets equality compare the parts.
    const Common::Rational half(2, -4);
    EXPECT_EQ(half.GetNumerator(), -1);
    EXPECT_EQ(half.GetDenominator(), 2);
    EXPECT_EQ(half + Common::Rational(1, 2), Common::Rational(0));
    EXPECT_NE(half, Common::Rational(1, 2));
    EXPECT_DOUBLE_EQ((Common::Rational(1, 3) - Common::Rational(1, 6)).ToDouble(), 1.0 / 6);
    EXPECT_THROW(Common::Rational(1, 0), std::invalid_argument);
}

TEST(StringLoaderTest, WideTextsRoundTripThroughUtf8) {
    const std::wstring text = L"Name \u00E9\u4E2D\U0001F600";
    EXPECT_EQ(Common::ToWString(Common::ToSString(text)), text);
    EXPECT_EQ(Common::ToSString(L"ascii"), "ascii");
    // The byte FF can never occur in UTF-8, so it alone is replaced and the text around it
    // survives.
    EXPECT_EQ(Common::ToWString("bad \xFF byte"), L"bad \uFFFD byte");
    // E4 B8 begins a three-byte sequence that is cut short. Each of the two leftover bytes gets
    // its own replacement character.
    EXPECT_EQ(Common::ToWString("cut \xE4\xB8"), L"cut \uFFFD\uFFFD");

    const auto& loader = Common::StringLoader::Instance();
    // A set drops duplicates, so a size of 5 proves that the five ids give five different texts.
    std::set<std::wstring> texts;
    for (unsigned id : {0x1100000u, 0x1100003u, 0x1100004u, 0x1100020u, 0x1100021u})
        texts.insert(loader.GetString(id));
    EXPECT_EQ(texts.size(), 5u);
    EXPECT_EQ(texts.count(L""), 0u);
    EXPECT_EQ(loader.GetString(0x1100000), L"Name");
    // An unknown id gives an empty text and does not throw.
    EXPECT_TRUE(loader.GetString(0x1).empty());
}

TEST(VectorTest, SharedIdListThroughTheInterface) {
    Common::VectorInterface<long>::Ptr ids = boost::make_shared<Common::StdVector<long>>();
    ids->Add(7);
    ids->Add(9);
    ids->RemoveAt(0);
    EXPECT_EQ(ids->GetSize(), 1);
    EXPECT_EQ(ids->GetAt(0), 9);
    // One element is left, so index 1 equals the size and is already out of range for both reading
    // and removing.
    EXPECT_THROW(ids->GetAt(1), std::out_of_range);
    EXPECT_THROW(ids->RemoveAt(1), std::out_of_range);
}

TEST(RandomIntegerTest, SameSeedSameSequence) {
    Veltrane::RandomInteger a(42), b(42), c(43);
    for (int i = 0; i < 5; ++i) {
        const int value = a.GetNext();
        EXPECT_GE(value, 0);
        EXPECT_EQ(value, b.GetNext());
    }
    EXPECT_NE(a.GetNextSeed(), c.GetNextSeed());

    // The default seed is static and would leak into other tests, so it is saved here and restored
    // at the end. EXPECT_EQ does not leave the test on failure, so the restore still runs after a
    // mismatch.
    const unsigned saved = Veltrane::RandomInteger::GetDefaultSeed();
    Veltrane::RandomInteger::SetDefaultSeed(42);
    Veltrane::RandomInteger fromDefault, explicitSeed(42);
    EXPECT_EQ(fromDefault.GetNext(), explicitSeed.GetNext());
    Veltrane::RandomInteger::SetDefaultSeed(saved);
}

} // namespace
