
/*
 * Reads a command text item by item from a private copy. A read scans ahead on a local position
 * and moves the member on once the item has converted, so after a failure the caller can try
 * another kind of read at the same place. NextToken does the splitting for the reads of plain
 * words, numbers and keywords, while QuotedWord and Point scan the characters themselves because
 * quotes and commas mean nothing to it. A refused text is held as an empty string plus a flag, and
 * the flag is what tells it from a text that was empty.
 */
#include "framework/detail/TextReader.h"
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace Veltrane_Commands::detail {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool EqualsNoCase(const std::string& a, const char* b)
{
    const size_t n = std::strlen(b);
    if (a.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// Decimal or exponent notation only: no "nan", "inf" or hexadecimal, finite.
bool ParseReal(const std::string& token, double& value)
{
    if (token.empty()) return false;
    for (char c : token) {
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E')) return false;
    }
    // strtod sets errno on a range error but does not clear it on success, so an ERANGE left by
    // earlier code would turn down a good number.
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(token.c_str(), &end);
    // The end check catches words that convert in part: "1e" and "1-2" pass the character test,
    // but strtod stops after the 1. "1e999" is caught as a range error.
    if (end != token.c_str() + token.size() || errno == ERANGE || !std::isfinite(v)) return false;
    value = v;
    return true;
}

} // namespace

TextReader::TextReader(const char* text)
{
    if (!text) return;
    // Looking one character past the limit is enough to tell "too long" from "exactly at the
    // limit", without walking the rest of a huge text.
    const size_t n = strnlen(text, kMaxTextLength + 1);
    if (n > kMaxTextLength) {
        refused_ = true;
        return;
    }
    text_.assign(text, n);
}

void TextReader::SkipBlanks(size_t& pos) const
{
    while (pos < text_.size() && IsBlank(text_[pos])) ++pos;
}

bool TextReader::NextToken(size_t& pos, std::string& token) const
{
    if (refused_) return false;
    SkipBlanks(pos);
    if (pos >= text_.size()) return false;
    const size_t start = pos;
    while (pos < text_.size() && !IsBlank(text_[pos])) ++pos;
    token.assign(text_, start, pos - start);
    return true;
}

bool TextReader::AtEnd() const
{
    size_t pos = pos_;
    SkipBlanks(pos);
    return refused_ || pos >= text_.size();
}

CString TextReader::PeekWord() const
{
    size_t pos = pos_;
    std::string token;
    return NextToken(pos, token) ? CString(token) : CString();
}

bool TextReader::Word(CString& out)
{
    size_t pos = pos_;
    std::string token;
    if (!NextToken(pos, token)) return false;
    out = CString(token);
    pos_ = pos;
    return true;
}

bool TextReader::QuotedWord(CString& out) { return QuotedWord(out, "\""); }

bool TextReader::QuotedWord(CString& out, const char* quotes, bool openQuoteTakesRest)
{
    if (refused_) return false;
    size_t pos = pos_;
    SkipBlanks(pos);
    // strchr also matches the null that ends `quotes`, so a null character has to be ruled out
    // before the call.
    if (pos < text_.size() && text_[pos] != '\0' && std::strchr(quotes, text_[pos])) {
        const size_t close = text_.find(text_[pos], pos + 1);
        if (close == std::string::npos) {
            if (!openQuoteTakesRest) return false;
            out = CString(text_.substr(pos + 1));
            pos_ = text_.size();
            return true;
        }
        // For "a b"c the word is a b and the position lands on the c, so no blank is needed after
        // the closing quote. An empty pair of quotes is a successful read of an empty word.
        out = CString(text_.substr(pos + 1, close - pos - 1));
        pos_ = close + 1;
        return true;
    }
    return Word(out);
}

bool TextReader::Integer(int& out, int min, int max)
{
    size_t pos = pos_;
    std::string token;
    if (!NextToken(pos, token)) return false;
    size_t i = (token[0] == '-' || token[0] == '+') ? 1 : 0;
    // Twelve characters hold a sign and every int while keeping strtoll far from overflow. Leading
    // zeros count too, so 0000000000005 is refused for its length.
    if (i == token.size() || token.size() > 12) return false;
    for (size_t k = i; k < token.size(); ++k) {
        if (token[k] < '0' || token[k] > '9') return false;
    }
    const long long v = std::strtoll(token.c_str(), nullptr, 10);
    if (v < min || v > max) return false;
    out = static_cast<int>(v);
    pos_ = pos;
    return true;
}

bool TextReader::Real(double& out)
{
    size_t pos = pos_;
    std::string token;
    if (!NextToken(pos, token) || !ParseReal(token, out)) return false;
    pos_ = pos;
    return true;
}

bool TextReader::Real(double& out, double min, double max)
{
    const size_t start = pos_;
    double v = 0;
    if (!Real(v)) return false;
    if (v < min || v > max) {
        // The unbounded read has already moved past the word, so a value outside the range must
        // put the position back.
        pos_ = start;
        return false;
    }
    out = v;
    return true;
}

bool TextReader::Boolean(bool& out)
{
    size_t pos = pos_;
    std::string token;
    if (!NextToken(pos, token)) return false;
    if (EqualsNoCase(token, "true")) out = true;
    else if (EqualsNoCase(token, "false")) out = false;
    else return false;
    pos_ = pos;
    return true;
}

bool TextReader::Point(Geometry::Point3d& out)
{
    if (refused_) return false;
    size_t pos = pos_;
    double v[3];
    // Commas are skipped from the second number on, so "1,2,3" and "1, 2 3" both read, while
    // ",1,2,3" yields an empty first number and fails. Several commas in a row count as one
    // separator. `out` is written after all three have converted.
    for (int axis = 0; axis < 3; ++axis) {
        while (pos < text_.size() && (IsBlank(text_[pos]) || (axis > 0 && text_[pos] == ','))) ++pos;
        const size_t start = pos;
        while (pos < text_.size() && !IsBlank(text_[pos]) && text_[pos] != ',') ++pos;
        if (!ParseReal(text_.substr(start, pos - start), v[axis])) return false;
    }
    out = Geometry::Point3d(v[0], v[1], v[2]);
    pos_ = pos;
    return true;
}

bool TextReader::Accept(const char* keyword)
{
    size_t pos = pos_;
    std::string token;
    if (!NextToken(pos, token) || !EqualsNoCase(token, keyword)) return false;
    pos_ = pos;
    return true;
}

CString TextReader::Rest() const
{
    if (refused_) return CString();
    size_t pos = pos_;
    SkipBlanks(pos);
    return CString(text_.substr(pos < text_.size() ? pos : text_.size()));
}

CString TextReader::Remaining() const
{
    if (refused_) return CString();
    return CString(text_.substr(pos_ < text_.size() ? pos_ : text_.size()));
}

} // namespace Veltrane_Commands::detail
