/*
 * Tests a cursor that reads words, quoted text, numbers, points, keywords and booleans from one
 * string. A successful read moves past what it took, so the calls in a test must follow the order
 * of the text. Failed reads that are tried again here leave the position alone, so another kind of
 * read can start at the same place.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/detail/TextReader.h"

using Veltrane_Commands::detail::TextReader;

TEST(TextReader, WordsAndQuotedWords)
{
    TextReader reader("  alpha \"two words\"\tgamma 'single quoted' ");
    CString word;
    ASSERT_TRUE(reader.Word(word));
    EXPECT_EQ(word, "alpha");
    ASSERT_TRUE(reader.QuotedWord(word));
    EXPECT_EQ(word, "two words");
    // Peeking does not advance: the next read returns the same word, and shows that QuotedWord
    // also takes words without quotes.
    EXPECT_EQ(reader.PeekWord(), "gamma");
    ASSERT_TRUE(reader.QuotedWord(word));
    EXPECT_EQ(word, "gamma");
    // The second argument lists the accepted quote characters, here either kind.
    ASSERT_TRUE(reader.QuotedWord(word, "\"'"));
    EXPECT_EQ(word, "single quoted");
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_FALSE(reader.Word(word));
}

TEST(TextReader, AnOpenQuoteFailsUnlessItMayTakeTheRest)
{
    TextReader reader("x \"open to the end");
    CString word;
    ASSERT_TRUE(reader.Word(word));
    // The failed read must come back to this position; otherwise the more lenient read below would
    // start past the opening quote.
    const size_t before = reader.Position();
    EXPECT_FALSE(reader.QuotedWord(word));
    EXPECT_EQ(reader.Position(), before);
    ASSERT_TRUE(reader.QuotedWord(word, "\"", true));
    EXPECT_EQ(word, "open to the end");
    EXPECT_TRUE(reader.AtEnd());
}

TEST(TextReader, NumbersMustBeWholeFiniteAndInRange)
{
    struct Case {
        const char* text;
        bool integer;
        bool real;
    };
    // 1e400 overflows a double and is refused, not read as infinity. 99999999999999 is too large
    // for a 32-bit int but fits a double. 0x10 and 12abc must not be cut short to 0 and 12.
    const Case cases[] = {
        {"42", true, true},   {"-7", true, true},    {"+3", true, true},   {"1.5", false, true},
        {"1e3", false, true}, {"nan", false, false}, {"inf", false, false}, {"1e400", false, false},
        {"0x10", false, false}, {"12abc", false, false}, {"99999999999999", false, true},
    };
    for (const Case& c : cases) {
        int i = 0;
        double r = 0.0;
        EXPECT_EQ(TextReader(c.text).Integer(i), c.integer) << c.text;
        EXPECT_EQ(TextReader(c.text).Real(r), c.real) << c.text;
    }
    int value = 0;
    EXPECT_FALSE(TextReader("300").Integer(value, 0, 255));
    // The upper limit is inclusive: 255 passes where 300 fails.
    EXPECT_TRUE(TextReader("255").Integer(value, 0, 255));
    EXPECT_EQ(value, 255);
    double real = 0.0;
    EXPECT_FALSE(TextReader("2.6").Real(real, 0.1, 2.5));
}

TEST(TextReader, PointsKeywordsAndBooleans)
{
    TextReader reader("1, 2.5 -3 Big TRUE rest of it");
    Geometry::Point3d point;
    // Coordinates may be separated by a comma and a blank or by a blank alone.
    ASSERT_TRUE(reader.Point(point));
    EXPECT_EQ(point.x, 1.0);
    EXPECT_EQ(point.y, 2.5);
    EXPECT_EQ(point.z, -3.0);
    int size = 0;
    // Neither keyword matches "Big", and the word stays for the next call, which matches it in any
    // case.
    EXPECT_FALSE(reader.Keyword<int>({{"small", 1}, {"medium", 2}}, size));
    ASSERT_TRUE(reader.Keyword<int>({{"small", 1}, {"big", 3}}, size));
    EXPECT_EQ(size, 3);
    bool flag = false;
    ASSERT_TRUE(reader.Boolean(flag));
    EXPECT_TRUE(flag);
    EXPECT_FALSE(reader.Accept("of"));
    EXPECT_TRUE(reader.Accept("REST"));
    // Rest drops the leading blank without advancing, as Remaining still returns the text with the
    // blank in front.
    EXPECT_EQ(reader.Rest(), "of it");
    EXPECT_EQ(reader.Remaining(), " of it");
}

TEST(TextReader, NullAndOverlongTextsReadAsNothing)
{
    CString word;
    TextReader none(nullptr);
    EXPECT_TRUE(none.AtEnd());
    EXPECT_FALSE(none.Word(word));
    EXPECT_EQ(none.Remaining(), "");
    // One character over the limit is enough to refuse the whole text; it is not shortened to fit.
    const std::string huge(TextReader::kMaxTextLength + 1, 'a');
    TextReader refused(huge.c_str());
    EXPECT_TRUE(refused.AtEnd());
    EXPECT_FALSE(refused.Word(word));
    EXPECT_EQ(refused.Remaining(), "");
}
