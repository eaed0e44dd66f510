#pragma once
// Bounded, linear reading of a command text: every text factory and host adapter reads its
// argument through one of these, so that limits and number checks live in one place.
//
// Words are separated by blanks (space, tab, CR, LF). A quoted word starts with a double quote
// and runs to the next double quote (blanks kept, quotes dropped); an unterminated quote fails.
// Numbers are read in the C locale and the whole word must convert; reals must be finite.
// A failed read leaves the position where it was.
#include <climits>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <utility>

#include "platform/geometry/Point3d.h"
#include "platform/mfc/CString.h"

namespace Veltrane_Commands::detail {

class TextReader {
public:
    // Texts longer than this are refused as a whole (every read fails).
    static constexpr size_t kMaxTextLength = 1 << 20;

    explicit TextReader(const char* text);

    // Only blanks are left (or the text was refused).
    bool AtEnd() const;
    // The next word, without consuming it ("" at the end).
    CString PeekWord() const;
    bool Word(CString& out);
    // A quoted word, or a plain word when the next word does not start with a quote.
    bool QuotedWord(CString& out);
    // The same with a choice of quote characters: `quotes` "\"'" takes either, and the word runs
    // to the next quote of the kind that opened it. With `openQuoteTakesRest`, a quote that is
    // never closed takes the rest of the text instead of failing.
    bool QuotedWord(CString& out, const char* quotes, bool openQuoteTakesRest = false);
    bool Integer(int& out, int min = INT_MIN, int max = INT_MAX);
    bool Real(double& out);
    bool Real(double& out, double min, double max);
    bool Boolean(bool& out);  // "true" or "false", any case
    // Three reals, separated by blanks and/or commas.
    bool Point(Geometry::Point3d& out);
    // The next word matched without regard to case against the table; its value on a match.
    template <class V>
    bool Keyword(std::initializer_list<std::pair<const char*, V>> table, V& out)
    {
        const size_t start = pos_;
        CString word;
        if (!Word(word)) return false;
        for (const auto& [name, value] : table) {
            if (word.CompareNoCase(name) == 0) {
                out = value;
                return true;
            }
        }
        pos_ = start;
        return false;
    }
    // Consumes the next word when it equals `keyword` without regard to case.
    bool Accept(const char* keyword);
    // The text from the position on, leading blanks skipped.
    CString Rest() const;
    // The text from the position on exactly as given, blanks kept.
    CString Remaining() const;
    size_t Position() const { return pos_; }

private:
    void SkipBlanks(size_t& pos) const;
    bool NextToken(size_t& pos, std::string& token) const;

    std::string text_;
    size_t pos_ = 0;
    bool refused_ = false;
};

} // namespace Veltrane_Commands::detail
