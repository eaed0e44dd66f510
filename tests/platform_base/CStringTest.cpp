/*
 * Pins the edge behaviour of the string class: clamped arguments, in-place edits, embedded NUL
 * characters, ordering and tokenizing. Substring and edit calls pull bad positions back into
 * range, searches answer -1, and single-character access throws. Several tests chain calls on one
 * object, so their expected values depend on the edits made before.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <unordered_set>

#include "platform/mfc/CString.h"
#include "platform/mfc/Exceptions.h"

namespace {

TEST(CStringTest, SubStringsClampOutOfRangeArguments) {
    const CString text("abcdef");
    struct Case {
        CString actual;
        const char* expected;
    };
    // Mid(-2, 3) moves the start to 0 and keeps the count, giving "abc" and not "a". With the
    // count 0x7FFFFFFF, start plus count would overflow an int, so the count has to be limited by
    // the characters left.
    const Case cases[] = {
        {text.Mid(2), "cdef"},        {text.Mid(-3), "abcdef"},    {text.Mid(6), ""},
        {text.Mid(99), ""},           {text.Mid(1, 2), "bc"},      {text.Mid(-2, 3), "abc"},
        {text.Mid(4, 99), "ef"},      {text.Mid(2, -1), ""},       {text.Mid(1, 0x7FFFFFFF), "bcdef"},
        {text.Left(3), "abc"},        {text.Left(-1), ""},         {text.Left(99), "abcdef"},
        {text.Right(2), "ef"},        {text.Right(-5), ""},        {text.Right(99), "abcdef"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.actual, c.expected);
}

TEST(CStringTest, FindAndEditsKeepIndexesInRange) {
    const CString text("a.b.c");
    EXPECT_EQ(text.Find('.'), 1);
    EXPECT_EQ(text.Find('.', 2), 3);
    EXPECT_EQ(text.Find('.', 4), -1);
    // Unlike Mid, a search does not clamp its start: a position before or past the text finds
    // nothing.
    EXPECT_EQ(text.Find('.', 99), -1);
    EXPECT_EQ(text.Find('.', -1), -1);
    EXPECT_EQ(text.Find("b.c"), 2);
    EXPECT_EQ(text.Find("c", 5), -1);
    EXPECT_EQ(text.Find(""), 0);
    EXPECT_EQ(text.ReverseFind('.'), 3);
    EXPECT_EQ(text.FindOneOf("xc"), 4);

    CString edit("hello");
    // Insert and Delete return the new length. The text goes from "hello!" to ">hello!", then
    // ">hell", then "hell".
    EXPECT_EQ(edit.Insert(99, '!'), 6);
    EXPECT_EQ(edit.Insert(-4, ">"), 7);
    EXPECT_EQ(edit.Delete(5, 99), 5);
    EXPECT_EQ(edit.Delete(-1, 1), 4);
    EXPECT_EQ(edit, "hell");
    // Index 4 equals the length, so it is already out of range.
    EXPECT_THROW(edit.GetAt(4), CInvalidArgException);
    EXPECT_THROW(edit.SetAt(-1, 'x'), CInvalidArgException);
}

TEST(CStringTest, TrimTakesWhiteSpaceCharOrSet) {
    CString blanks(" \t\r\n value \n");
    EXPECT_EQ(blanks.Trim(), "value");
    CString chars("xxvaluexx");
    // Trimming changes the object itself, which is why the next call starts from "valuexx".
    EXPECT_EQ(chars.TrimLeft('x'), "valuexx");
    EXPECT_EQ(chars.TrimRight('x'), "value");
    CString set("\"'value'\"");
    EXPECT_EQ(set.Trim("'\""), "value");
    CString all("----");
    EXPECT_TRUE(all.Trim('-').IsEmpty());
    CString untouched("  x  ");
    // The cast selects the character-set overload. A null set trims nothing and does not fall back
    // to white space.
    EXPECT_EQ(untouched.Trim(static_cast<const char*>(nullptr)), "  x  ");
}

TEST(CStringTest, FormatHasNoLengthLimitAndLengthCountsNuls) {
    const std::string big(5000, 'x');
    CString text;
    text.Format("%s-%d", big.c_str(), 42);
    EXPECT_EQ(text.GetLength(), 5003);
    EXPECT_EQ(text.Right(3), "-42");
    text.Format("%s|", text.GetString());  // the argument points into the string being formatted
    EXPECT_EQ(text.GetLength(), 5004);
    // "%-3d" pads 7 to three columns and two literal blanks follow, so four blanks precede z.
    text.AppendFormat("%-3d  %s", 7, "z");
    EXPECT_EQ(text.Right(6), "7    z");

    // The explicit length carries the text past the NUL; without it the literal would end at "a".
    const CString withNul("a\0b", 3);
    EXPECT_EQ(withNul.GetLength(), 3);
    EXPECT_EQ(withNul.GetAt(2), 'b');
    EXPECT_NE(withNul, CString("a"));
    EXPECT_EQ((withNul + "c").GetLength(), 4);
}

TEST(CStringTest, ComparisonsOrderAsUnsignedBytes) {
    EXPECT_EQ(CString("Keyword").CompareNoCase("kEYWORD"), 0);
    EXPECT_LT(CString("abc").CompareNoCase("ABD"), 0);
    EXPECT_GT(CString("abcd").CompareNoCase("ABC"), 0);
    EXPECT_LT(CString("").CompareNoCase("a"), 0);
    EXPECT_EQ(CString("").CompareNoCase(nullptr), 0);
    // As a signed char, 0xE9 would be -23 and sort before "a".
    EXPECT_LT(CString("a").Compare("\xE9"), 0);  // bytes above 0x7F sort after ASCII
    EXPECT_NE(CString("a").Compare("A"), 0);

    const CString word("x");
    EXPECT_TRUE(word == "x");
    EXPECT_TRUE("x" == word);
    EXPECT_TRUE("w" < word && word < "y" && word <= "x" && "x" >= word);
    EXPECT_EQ(CString("a") + 'b' + "c" + CString("d"), "abcd");
    EXPECT_EQ('z' + word, "zx");

    std::ostringstream out;
    out << word;
    EXPECT_EQ(out.str(), "x");
    // The duplicate collapses only if equal strings also have equal hashes.
    std::unordered_set<CString> set{"p", "q", "p"};
    EXPECT_EQ(set.size(), 2u);
}

TEST(CStringTest, ReplaceRemoveTokenize) {
    CString text("aaa");
    EXPECT_EQ(text.Replace("aa", "b"), 1);  // non-overlapping, left to right
    EXPECT_EQ(text, "ba");
    EXPECT_EQ(text.Replace("", "x"), 0);
    EXPECT_EQ(text.Remove('a'), 1);
    EXPECT_EQ(text, "b");

    const CString list(",,one,,two,");
    int start = 0;
    // Runs of separators are skipped, so no empty token appears between items. `start` moves on
    // with each call, and an empty result with `start` at -1 marks the end.
    EXPECT_EQ(list.Tokenize(",", start), "one");
    EXPECT_EQ(list.Tokenize(",", start), "two");
    EXPECT_EQ(list.Tokenize(",", start), "");
    EXPECT_EQ(start, -1);

    // With no delimiters the rest is one token and the walk ends.
    start = 2;
    EXPECT_EQ(list.Tokenize("", start), "one,,two,");
    EXPECT_EQ(list.Tokenize("", start), "");
    EXPECT_EQ(start, -1);

    EXPECT_EQ(CString("123abc").SpanIncluding("0123456789"), "123");
    EXPECT_EQ(CString("abc;def").SpanExcluding(";"), "abc");
}

} // namespace
