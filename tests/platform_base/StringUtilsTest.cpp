/*
 * Checks the helpers that cut words off a text, turn tokens into numbers, booleans and points, and
 * clean or compare strings. The parse calls shorten the text they are given, so each call goes on
 * where the one before stopped and their order decides which word comes back. The conversions tell
 * success by their return value and leave the output alone on failure, which the tests show by
 * presetting it. Many checks are tables of input and expected result, so a new case is usually one
 * more row.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/common/StringLoader.h"
#include "platform/utils/StringUtils.h"

using Veltrane::StringUtils;

namespace {

// Collects words until Parse reports that none is left. This form returns a bool, so an empty
// quoted word is collected instead of ending the loop. The text is taken by value because Parse
// eats it.
std::vector<std::string> AllWords(CString rest, const char* delimiters = StringUtils::kDefaultDelimiters) {
    std::vector<std::string> words;
    CString word;
    while (StringUtils::Parse(rest, word, delimiters))
        words.push_back(word.str());
    EXPECT_TRUE(rest.IsEmpty());
    return words;
}

TEST(StringUtilsTest, ParseSplitsWordsAndQuotedStrings) {
    // Far longer than a typical fixed buffer, to show that long words are not cut.
    const std::string longWord(10000, 'w');
    struct Case {
        std::string text;
        std::vector<std::string> words;
    };
    // A double quote opens a quoted word only at the start of a word, so mid"quote stays whole,
    // and a missing closing quote makes the word run to the end. Apostrophes are ordinary
    // characters for Parse, which keeps atom names such as H5'' intact.
    const std::vector<Case> cases = {
        {"", {}},
        {" \t\r\n ", {}},
        {"one", {"one"}},
        {"  one \t two\nthree  ", {"one", "two", "three"}},
        {"\"two words\" next", {"two words", "next"}},
        {"\"\" after", {"", "after"}},
        {"\"unterminated rest", {"unterminated rest"}},
        {"mid\"quote", {"mid\"quote"}},
        {"C5' H5''", {"C5'", "H5''"}},
        {longWord + " tail", {longWord, "tail"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AllWords(CString(c.text)), c.words) << "text: " << c.text.substr(0, 40);

    EXPECT_EQ(AllWords("a b\tc", " \t"), (std::vector<std::string>{"a", "b", "c"}));
    // Delimiters in a row count as one gap, so no empty word appears between the commas.
    // ExtractString, tested below, does return an empty field there.
    EXPECT_EQ(AllWords("x,,y", ","), (std::vector<std::string>{"x", "y"}));
}

TEST(StringUtilsTest, ParseConsumesOneDelimiterAndPeekConsumesNothing) {
    CString rest("first   second");
    EXPECT_EQ(StringUtils::Peek(rest), "first");
    EXPECT_EQ(rest, "first   second");
    EXPECT_EQ(StringUtils::Parse(rest), "first");
    // Three blanks followed the word. Parse took one and left two, and the next call would skip
    // them as leading delimiters.
    EXPECT_EQ(rest, "  second");

    CString quoted("\"a b\" c");
    EXPECT_EQ(StringUtils::Parse(quoted), "a b");
    // The delimiter after the closing quote is taken along with it, just as after a plain word.
    EXPECT_EQ(quoted, "c");

    CString empty("   ");
    // This form returns an empty string when no word is left, the same as for an empty quoted
    // word. A caller that must tell them apart needs the form returning bool.
    EXPECT_EQ(StringUtils::Parse(empty), "");
    EXPECT_TRUE(empty.IsEmpty());
}

TEST(StringUtilsTest, ParseQuotedStringKeepsBlanksInsideQuotes) {
    // Unlike Parse, ParseQuotedString also accepts single quotes. Leading blanks outside the
    // quotes are skipped and those inside are kept, and an unquoted word ends at the next blank.
    CString rest("  \" spaced  name \" 'single one' plain word");
    EXPECT_EQ(StringUtils::ParseQuotedString(rest), " spaced  name ");
    EXPECT_EQ(StringUtils::ParseQuotedString(rest), "single one");
    EXPECT_EQ(StringUtils::ParseQuotedString(rest), "plain");
    EXPECT_EQ(rest, "word");
}

TEST(StringUtilsTest, ConversionsReadWholeTokensOnly) {
    // The real, integer and boolean fields count only where the matching flag is true.
    struct Case {
        const char* text;
        bool isReal;
        double real;
        bool isInteger;
        long integer;
        bool isBoolean;
        bool boolean;
    };
    // Blanks around a token are allowed, but anything else left over makes the conversion fail.
    // Hex, nan and inf are refused although strtod would take them. 1e999 overflows a double,
    // while 99999999999999999999 fits a double as 1e20 but not a long.
    const Case cases[] = {
        {"1", true, 1.0, true, 1, false, false},
        {" -2e3 ", true, -2000.0, false, 0, false, false},
        {".5", true, 0.5, false, 0, false, false},
        {"+7", true, 7.0, true, 7, false, false},
        {"-0", true, 0.0, true, 0, false, false},
        {"12abc", false, 0, false, 0, false, false},
        {"1.5.2", false, 0, false, 0, false, false},
        {"1 2", false, 0, false, 0, false, false},
        {"0x10", false, 0, false, 0, false, false},
        {"+-1", false, 0, false, 0, false, false},
        {"nan", false, 0, false, 0, false, false},
        {"inf", false, 0, false, 0, false, false},
        {"1e999", false, 0, false, 0, false, false},
        {"99999999999999999999", true, 1e20, false, 0, false, false},
        {"", false, 0, false, 0, false, false},
        {"   ", false, 0, false, 0, false, false},
        {"TRUE", false, 0, false, 0, true, true},
        {" false\t", false, 0, false, 0, true, false},
        {"yes", false, 0, false, 0, false, false},
        {"1", true, 1.0, true, 1, false, false},  // digits are numbers, never booleans
        {"truex", false, 0, false, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // -123 is not the expected value in any row, so finding it afterwards proves that the
        // failed call wrote nothing.
        double real = -123.0;
        EXPECT_EQ(StringUtils::StringToReal(c.text, real), c.isReal);
        EXPECT_DOUBLE_EQ(real, c.isReal ? c.real : -123.0);
        long integer = -123;
        EXPECT_EQ(StringUtils::StringToInteger(c.text, integer), c.isInteger);
        EXPECT_EQ(integer, c.isInteger ? c.integer : -123);
        // Starting from the opposite of the expected value also makes a successful write visible.
        bool boolean = !c.boolean;  // a failed read must leave it so
        EXPECT_EQ(StringUtils::StringToBoolean(c.text, boolean), c.isBoolean);
        EXPECT_EQ(boolean, c.isBoolean ? c.boolean : !c.boolean);
    }
}

TEST(StringUtilsTest, NarrowTypesRejectValuesOutOfTheirRange) {
    int small = 5;
    // 2147483647 is 2^31 - 1, the largest 32-bit int. The values one past either end are refused,
    // and small keeps what it had.
    EXPECT_TRUE(StringUtils::StringToInteger("2147483647", small));
    EXPECT_EQ(small, 2147483647);
    EXPECT_FALSE(StringUtils::StringToInteger("2147483648", small));
    EXPECT_FALSE(StringUtils::StringToInteger("-2147483649", small));
    EXPECT_EQ(small, 2147483647);

    float single = 1.0f;
    // The largest float is about 3.4e38, so 1e39 is a valid double but too big here.
    EXPECT_FALSE(StringUtils::StringToReal("1e39", single));
    EXPECT_TRUE(StringUtils::StringToReal("2.5", single));
    EXPECT_EQ(single, 2.5f);
}

TEST(StringUtilsTest, ParsePointConsumesOnlyAWholePoint) {
    bool ok = false;
    CString rest("1 -2.5 3e1 label text");
    // The delimiter after the third number is taken too, so the rest starts right at the label.
    EXPECT_EQ(StringUtils::ParsePoint(rest, ' ', &ok), Geometry::Point3d(1, -2.5, 30));
    EXPECT_TRUE(ok);
    EXPECT_EQ(rest, "label text");

    // With a comma as delimiter, a blank after it is still allowed.
    CString commas("1, 2,3");
    EXPECT_EQ(StringUtils::ParsePoint(commas, ',', &ok), Geometry::Point3d(1, 2, 3));
    EXPECT_TRUE(ok && commas.IsEmpty());

    CString bad("1 2 x");
    // The origin is also a valid point, so only ok tells a failure. The text stays whole because
    // two good numbers do not make a point, and the caller can try to read it another way.
    EXPECT_EQ(StringUtils::ParsePoint(bad, ' ', &ok), Geometry::Point3d::origin);
    EXPECT_FALSE(ok);
    EXPECT_EQ(bad, "1 2 x");
}

TEST(StringUtilsTest, ExtractStringReportsEndAfterTheLastField) {
    const auto fields = [](const std::string& text) {
        std::istringstream in(text);
        std::vector<std::string> result;
        // The stream is tested before each read, so ExtractString must set the end state as soon
        // as it has read the last field. Otherwise "a;b;" would give a third, empty field.
        while (!in.eof() && !in.fail())
            result.push_back(StringUtils::ExtractString(in, ';').str());
        return result;
    };
    EXPECT_EQ(fields("a; b;c"), (std::vector<std::string>{"a", " b", "c"}));
    EXPECT_EQ(fields("a;b;"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(fields("a;;b"), (std::vector<std::string>{"a", "", "b"}));
}

TEST(StringUtilsTest, CleanStringAndDuplicates) {
    // Outer blanks go first, then one enclosing pair of quotes, provided no other quote lies
    // between them. A lone quote is no pair and stays.
    const std::pair<const char*, const char*> cases[] = {
        {"  \"quoted name\"  ", "quoted name"},
        {"\"a\" \"b\"", "\"a\" \"b\""},  // two quoted words keep their quotes
        {" plain ", "plain"},
        {"\"", "\""},
    };
    for (const auto& [text, expected] : cases) {
        CString s(text);
        StringUtils::CleanString(s);
        EXPECT_EQ(s, expected);
    }

    CStringArray names;
    // The first occurrence of each name stays in its place and case counts, so b, a, b, B, a
    // becomes b, a, B.
    for (const char* name : {"b", "a", "b", "B", "a"})
        names.Add(name);
    StringUtils::RemoveDuplicateStrings(names);
    ASSERT_EQ(names.GetSize(), 3);
    EXPECT_EQ(names[0], "b");
    EXPECT_EQ(names[1], "a");
    EXPECT_EQ(names[2], "B");
}

TEST(StringUtilsTest, CompareStringsUsesTheResourceText) {
    // The last argument makes the comparison ignore case.
    EXPECT_EQ(Veltrane::CompareStrings("Name", Common::StringLoader::NameId, false), 0);
    EXPECT_NE(Veltrane::CompareStrings("name", Common::StringLoader::NameId, false), 0);
    EXPECT_EQ(Veltrane::CompareStrings("name", Common::StringLoader::NameId, true), 0);
    EXPECT_NE(Veltrane::CompareStrings("Name", 0x7777777, true), 0);
}

} // namespace

// The view form reads the same words and leaves the same rest as the string form; a loop over
// a long text's words with it takes each word once.
TEST(StringUtilsTest, ViewParseMatchesStringParse) {
    for (const char* text : {"a b  c", "  \"two words\" x", "\"open quote", "x\ty\r\nz ", "", "   ", "'q r' s"}) {
        SCOPED_TRACE(text);
        CString rest(text);
        std::string_view view(text);
        // None of the texts has more than three words, so five rounds also compare the two forms
        // after the text has run out.
        for (int i = 0; i < 5; ++i) {
            const CString word = StringUtils::Parse(rest);
            EXPECT_EQ(word, CString(std::string(StringUtils::Parse(view))));
            EXPECT_EQ(rest, CString(std::string(view)));
        }
        // Starts again from the full text, since the loop above used up both rest and view.
        CString quotedRest(text);
        std::string_view quotedView(text);
        EXPECT_EQ(StringUtils::ParseQuotedString(quotedRest), CString(std::string(StringUtils::ParseQuotedString(quotedView))));
        EXPECT_EQ(quotedRest, CString(std::string(quotedView)));
    }
    std::string longText;
    for (int i = 0; i < 100000; ++i) longText += "w" + std::to_string(i % 10) + " ";
    // The view points into longText, which must stay alive and unchanged during the loop. The loop
    // ends at the first empty word, which is enough here because no word in the text is empty.
    std::string_view view(longText);
    int words = 0;
    while (!StringUtils::Parse(view).empty()) ++words;
    EXPECT_EQ(words, 100000);
}
