// The common text grammar of the display-style factories, and the spectrum names.
#include <gtest/gtest.h>

#include <string>

#include "styles/CmdDisplayStyle.h"

using Veltrane_Commands::CmdDisplayStyle;

namespace {

// Opens the protected statics of the grammar.
struct Grammar : CmdDisplayStyle {
    using CmdDisplayStyle::ParseParameters;
    using CmdDisplayStyle::ParseStyle;
};

using P = CmdDisplayStyle::Parameters;

// One row of the parse table. The expected record is compared on failing rows too, so a row with
// ok false also fixes what was stored before the parse gave up. The text is a std::string so that
// rows can be put together by concatenation.
struct GrammarCase {
    const char* label;
    std::string text;
    bool ok;
    P expected;
};

// Sets the flag and the value together, because ExpectSame compares both. Everything else keeps
// its default, so an option the parser writes unasked shows up as a difference.
P Style(const char* style)
{
    P p;
    p.styleDefined = true;
    p.style = style;
    return p;
}

P Scheme(const char* scheme)
{
    P p;
    p.schemeDefined = true;
    p.scheme = scheme;
    return p;
}

// Works on its own copy of the record and returns it, which lets a table row extend Style or
// Scheme inside one initializer expression.
template <class Fn>
P With(P p, Fn fn)
{
    fn(p);
    return p;
}

// Compares the values even where their flags are false, so an undefined field must still hold its
// default: after "Stick Bands 0 Min 2" the record must have bands 4 and min 0. The checks are
// EXPECT, not ASSERT, so one mismatch does not hide the following ones.
void ExpectSame(const P& want, const P& got, const std::string& label)
{
    // The rows share these check lines, so a failure could not be tied to its row without the
    // label.
    SCOPED_TRACE(label);
    EXPECT_EQ(want.styleDefined, got.styleDefined);
    EXPECT_EQ(want.style.str(), got.style.str());
    EXPECT_EQ(want.schemeDefined, got.schemeDefined);
    EXPECT_EQ(want.scheme.str(), got.scheme.str());
    EXPECT_EQ(want.spectrumDefined, got.spectrumDefined);
    EXPECT_EQ(want.spectrum.str(), got.spectrum.str());
    EXPECT_EQ(want.bandsDefined, got.bandsDefined);
    EXPECT_EQ(want.bands, got.bands);
    EXPECT_EQ(want.clipDefined, got.clipDefined);
    EXPECT_EQ(want.clip, got.clip);
    EXPECT_EQ(want.minDefined, got.minDefined);
    EXPECT_DOUBLE_EQ(want.min, got.min);
    EXPECT_EQ(want.maxDefined, got.maxDefined);
    EXPECT_DOUBLE_EQ(want.max, got.max);
    EXPECT_EQ(want.gridDefined, got.gridDefined);
    EXPECT_EQ(want.grid.str(), got.grid.str());
}

TEST(DisplayStyleGrammar, TextsAndTheParametersTheyDefine)
{
    // Must arrive whole both as a style and as a scheme name, so a fixed buffer or a length limit
    // in the parser would fail here.
    const std::string longWord(200000, 'w');
    // The first word is the style unless it is ColorScheme, so "Spectrum Red-Blue" gives the style
    // "Spectrum" and no spectrum. A bad or missing value makes the result false but keeps what was
    // read earlier: "Stick Min 0.5 Max" fails with min 0.5 stored. A second Spectrum without a
    // value is the exception, since the first one already supplied it and the result stays true.
    const GrammarCase cases[] = {
        {"empty text", "", true, P()},
        {"style word", "BallandStick", true, Style("BallandStick")},
        {"style word keeps its case", "bAlLaNdStIcK", true, Style("bAlLaNdStIcK")},
        {"every option, keywords in any case", "colorscheme Charge spectrum Red-White-Blue bands 8 min -1 max 1 clip true",
         true, With(Scheme("Charge"), [](P& p) {
             // The keywords are lower case in this row, yet the values must keep the case they
             // were written in.
             p.spectrumDefined = true; p.spectrum = "Red-White-Blue";
             p.bandsDefined = true; p.bands = 8;
             p.minDefined = true; p.min = -1.0;
             p.maxDefined = true; p.max = 1.0;
             p.clipDefined = true; p.clip = true;
         })},
        {"quoted spectrum with a blank", "ColorScheme Charge Spectrum \"Rainbow 1\" Bands 3", true,
         With(Scheme("Charge"), [](P& p) {
             p.spectrumDefined = true; p.spectrum = "Rainbow 1";
             p.bandsDefined = true; p.bands = 3;
         })},
        {"quoted scheme name", "ColorScheme \"Partial Charge\" Max 0.5", true,
         With(Scheme("Partial Charge"), [](P& p) { p.maxDefined = true; p.max = 0.5; })},
        {"bands without spectrum", "ColorScheme Charge Bands 8",
         true, With(Scheme("Charge"), [](P& p) { p.bandsDefined = true; p.bands = 8; })},
        {"scheme alone", "ColorScheme", false, P()},
        {"scheme followed by blanks", "ColorScheme    ", false, P()},
        {"empty quoted scheme", "ColorScheme \"\" Bands 2", false, P()},
        {"zero bands stop the reading", "Stick Bands 0 Min 2", false, Style("Stick")},
        {"negative bands", "Stick Bands -2", false, Style("Stick")},
        {"bands not an integer", "Stick Bands 2.5", false, Style("Stick")},
        {"bands out of range", "Stick Bands " + std::string(40, '9'), false, Style("Stick")},
        {"size words pass through", "Stick CPKScale 1.2 Min 3", true,
         With(Style("Stick"), [](P& p) { p.minDefined = true; p.min = 3.0; })},
        {"spectrum as first word is a style", "Spectrum Red-Blue", true, Style("Spectrum")},
        {"spectrum without value", "Stick Spectrum", false, Style("Stick")},
        {"spectrum without value after one was read", "Stick Spectrum Red-Blue Spectrum", true,
         With(Style("Stick"), [](P& p) { p.spectrumDefined = true; p.spectrum = "Red-Blue"; })},
        {"empty quoted spectrum", "Stick Spectrum \"\"", false, Style("Stick")},
        {"clip word that is no boolean", "Stick Clip maybe Min 1", false, Style("Stick")},
        {"clip without value", "Stick Clip", false, Style("Stick")},
        {"min not a number", "Stick Min nan", false, Style("Stick")},
        {"max without value", "Stick Min 0.5 Max", false,
         With(Style("Stick"), [](P& p) { p.minDefined = true; p.min = 0.5; })},
        {"later option wins", "Line Min 1 Min 2 Bands 3 Bands 5", true, With(Style("Line"), [](P& p) {
             // Min 1 is overwritten by Min 2 and Bands 3 by Bands 5; a repeated option is no
             // error.
             p.minDefined = true; p.min = 2.0;
             p.bandsDefined = true; p.bands = 5;
         })},
        {"unknown words are skipped", "Line Glow 3 Spectrum White-Black", true,
         With(Style("Line"), [](P& p) { p.spectrumDefined = true; p.spectrum = "White-Black"; })},
        {"grid scheme with a quoted grid", "ColorScheme Grid \"density map\" Spectrum Red-Blue", true,
         With(Scheme("Grid"), [](P& p) {
             // After the scheme word Grid, in either case, the next word is taken as the grid name
             // and kept apart from the scheme. If it is absent, as in the row below, the parse
             // still succeeds and the grid stays undefined.
             p.gridDefined = true; p.grid = "density map";
             p.spectrumDefined = true; p.spectrum = "Red-Blue";
         })},
        {"grid scheme without grid", "ColorScheme grid", true, Scheme("grid")},
        {"a very long word", longWord, true, Style(longWord.c_str())},
        {"a very long scheme name", "ColorScheme " + longWord + " Min 1", true,
         With(Scheme(longWord.c_str()), [](P& p) { p.minDefined = true; p.min = 1.0; })},
        {"unterminated quote takes the rest", "ColorScheme \"Partial Charge Min 1", true, Scheme("Partial Charge Min 1")},
    };
    for (const GrammarCase& c : cases) {
        // A fresh record for each row, because the parser leaves fields it does not meet untouched
        // and values of the previous row would leak in.
        P got;
        EXPECT_EQ(c.ok, Grammar::ParseParameters(c.text.c_str(), got)) << c.label;
        ExpectSame(c.expected, got, c.label);
    }
}

// A null pointer counts as empty text: the result is true and the record keeps its defaults.
TEST(DisplayStyleGrammar, NullTextDefinesNothing)
{
    P got;
    EXPECT_TRUE(Grammar::ParseParameters(nullptr, got));
    ExpectSame(P(), got, "null");
}

// Writes the defaults out as literals. The parse table builds its expectations from the same
// default record, so a changed default would move both sides there and pass unnoticed.
TEST(DisplayStyleGrammar, EmptyRecordDefaults)
{
    const P p;
    EXPECT_EQ("BlueGreenRed", p.spectrum.str());
    EXPECT_EQ(4, p.bands);
    EXPECT_DOUBLE_EQ(0.0, p.min);
    EXPECT_DOUBLE_EQ(1.0, p.max);
}

TEST(DisplayStyleGrammar, ParseStyleSplitsAtTheFirstBlank)
{
    // The marker text in rest shows whether the call wrote to it; an empty string could not tell
    // "cleared" from "left alone".
    CString style, rest = "unchanged";
    Grammar::ParseStyle("Stick 0.3 true", style, rest);
    EXPECT_EQ("Stick", style.str());
    EXPECT_EQ("0.3 true", rest.str());

    // Set again because the call before has overwritten it. Without a blank in the text, rest must
    // not be touched.
    rest = "unchanged";
    Grammar::ParseStyle("Line", style, rest);
    EXPECT_EQ("Line", style.str());
    EXPECT_EQ("unchanged", rest.str());

    // The leading blank is itself the first blank, so the style comes out empty and the word lands
    // in rest.
    Grammar::ParseStyle(" Lead", style, rest);
    EXPECT_EQ("", style.str());
    EXPECT_EQ("Lead", rest.str());

    // Null clears the style, which still held a result, but leaves rest alone.
    rest = "kept";
    Grammar::ParseStyle(nullptr, style, rest);
    EXPECT_EQ("", style.str());
    EXPECT_EQ("kept", rest.str());
}

TEST(DisplayStyleGrammar, SpectrumNames)
{
    // The order matters: each position is the numeric value of the enumerator that must give this
    // name, so reordering the enum breaks the test.
    const char* names[] = {"Black-White",        "Blue-Green-Red", "Blue-Red",           "Blue-White-Red",
                           "Red-Blue",           "Rainbow 1",      "Rainbow 1 Reversed", "Rainbow 2",
                           "Rainbow 2 Reversed", "Red-White-Blue", "Red-Green-Blue",     "White-Black"};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(names[i], CmdDisplayStyle::GetSpectrumName(CmdDisplayStyle::SpectrumType(i)).str()) << i;
    // 12 is one past the last name and -1 one below the first; both must give an empty string.
    EXPECT_EQ("", CmdDisplayStyle::GetSpectrumName(CmdDisplayStyle::SpectrumType(12)).str());
    EXPECT_EQ("", CmdDisplayStyle::GetSpectrumName(CmdDisplayStyle::SpectrumType(-1)).str());
}

} // namespace
