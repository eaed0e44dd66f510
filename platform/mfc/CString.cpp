/*
 * Wraps one std::string, text_, in an MFC-style interface of int lengths and indexes, with -1 for
 * "not found". Methods screen null pointers and out-of-range numbers before they reach
 * std::string, where a negative int would turn into a huge size_t. The heavier work sits in a few
 * shared routines: comparisons end in CompareBytes, formatting in AppendFormatted, Left and Right
 * in Mid, and trims in the two Set methods. Editing methods change text_ in place and return the
 * object for chaining, or a count or length.
 */
#include "platform/mfc/CString.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ostream>

#include "platform/mfc/Exceptions.h"

namespace {

const char kWhiteSpace[] = " \t\n\v\f\r";

// The explicit range test keeps case mapping independent of the locale, so bytes above 0x7F pass
// through unchanged.
char AsciiLower(char ch) { return (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a') : ch; }
char AsciiUpper(char ch) { return (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch; }

int Sign(int value) { return (value > 0) - (value < 0); }

// Compares as unsigned bytes, like strcmp, over the whole length of both texts.
int CompareBytes(const std::string& a, const char* b, std::size_t bLength, bool ignoreCase) {
    const std::size_t common = std::min(a.size(), bLength);
    for (std::size_t i = 0; i < common; ++i) {
        char ca = ignoreCase ? AsciiLower(a[i]) : a[i];
        char cb = ignoreCase ? AsciiLower(b[i]) : b[i];
        // Where char is signed, byte 0xE9 is negative and would sort before 'z'; as unsigned it is
        // 233 and sorts after 122.
        if (ca != cb)
            return static_cast<unsigned char>(ca) < static_cast<unsigned char>(cb) ? -1 : 1;
    }
    // The common part is equal here, so the longer text is the greater: "ab" against "abc" gives
    // Sign(0 - 1) = -1.
    return Sign(static_cast<int>(a.size() > bLength) - static_cast<int>(a.size() < bLength));
}

// Appends printf output of any length to `out`.
void AppendFormatted(std::string& out, const char* format, va_list args) {
    if (format == nullptr)
        return;
    char buffer[512];
    va_list copy;
    // vsnprintf uses up the list it is given, so each pass gets its own copy and args is still
    // unread for the second one.
    va_copy(copy, args);
    const int needed = std::vsnprintf(buffer, sizeof buffer, format, copy);
    va_end(copy);
    // A formatting error adds nothing. The same goes for a null format, so FormatV then leaves an
    // empty string and AppendFormatV leaves the text as it was.
    if (needed < 0)
        return;
    // needed does not count the terminating NUL, hence the strict comparison: 511 characters fit
    // in the buffer, 512 take the second pass.
    if (static_cast<std::size_t>(needed) < sizeof buffer) {
        out.append(buffer, static_cast<std::size_t>(needed));
        return;
    }
    // One byte more than the text, because vsnprintf also writes a NUL; the resize below drops it
    // again. For 600 characters this is 601 bytes, then 600.
    std::string large(static_cast<std::size_t>(needed) + 1, '\0');
    va_copy(copy, args);
    std::vsnprintf(large.data(), large.size(), format, copy);
    va_end(copy);
    large.resize(static_cast<std::size_t>(needed));
    out += large;
}

} // namespace

CString::CString(const char* text) : text_(text ? text : "") {}

CString::CString(const char* text, int length) {
    if (text != nullptr && length > 0)
        text_.assign(text, static_cast<std::size_t>(length));
}

CString::CString(char ch, int count) {
    // Without this test a negative count would be cast to an enormous size and assign would throw.
    if (count > 0)
        text_.assign(static_cast<std::size_t>(count), ch);
}

CString& CString::operator=(const char* text) {
    text_ = text ? text : "";
    return *this;
}

CString& CString::operator=(const std::string& text) {
    text_ = text;
    return *this;
}

CString& CString::operator=(char ch) {
    text_.assign(1, ch);
    return *this;
}

char CString::GetAt(int index) const {
    // The last valid index is GetLength() - 1. The terminating NUL can't be reached this way, and
    // an empty string throws for every index.
    if (index < 0 || index >= GetLength())
        throw CInvalidArgException();
    return text_[static_cast<std::size_t>(index)];
}

void CString::SetAt(int index, char ch) {
    if (index < 0 || index >= GetLength())
        throw CInvalidArgException();
    text_[static_cast<std::size_t>(index)] = ch;
}

void CString::Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

void CString::AppendFormat(const char* format, ...) {
    va_list args;
    va_start(args, format);
    AppendFormatV(format, args);
    va_end(args);
}

void CString::FormatV(const char* format, va_list args) {
    // Formats into a new string first: an argument may point into this one.
    std::string result;
    AppendFormatted(result, format, args);
    text_.swap(result);
}

void CString::AppendFormatV(const char* format, va_list args) {
    std::string addition;
    AppendFormatted(addition, format, args);
    text_ += addition;
}

int CString::Compare(const CString& other) const {
    return CompareBytes(text_, other.text_.data(), other.text_.size(), false);
}

// strlen stops at the first NUL, while this text is compared over its whole length: "a\0b" (3
// chars) against "a" gives 1.
int CString::Compare(const char* other) const {
    const char* b = other ? other : "";
    return CompareBytes(text_, b, std::strlen(b), false);
}

int CString::CompareNoCase(const CString& other) const {
    return CompareBytes(text_, other.text_.data(), other.text_.size(), true);
}

int CString::CompareNoCase(const char* other) const {
    const char* b = other ? other : "";
    return CompareBytes(text_, b, std::strlen(b), true);
}

// The full length is more than enough as a count; the other overload cuts it down to what is left
// after first.
CString CString::Mid(int first) const { return Mid(first, GetLength()); }

// A start past the end becomes the length, which substr accepts and answers with an empty string.
// A negative start moves to 0 without shortening count. With "abcdef", Mid(-2, 3) gives "abc", and
// Mid(4, 10) clamps the count to 6 - 4 = 2 and gives "ef".
CString CString::Mid(int first, int count) const {
    const long long length = GetLength();
    long long from = std::clamp<long long>(first, 0, length);
    long long n = std::clamp<long long>(count, 0, length - from);
    return CString(text_.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(n)));
}

CString CString::Left(int count) const { return Mid(0, count); }

CString CString::Right(int count) const {
    // Clamped before the subtraction so that the start can't go below 0: Right(10) of "abc"
    // becomes Mid(0, 3).
    const int n = std::clamp(count, 0, GetLength());
    return Mid(GetLength() - n, n);
}

CString CString::SpanIncluding(const char* set) const {
    if (set == nullptr)
        return CString();
    // The search gives npos when every character is in the set, and min turns that into the full
    // length. "123abc" with the digits as set stops at 3 and gives "123".
    return Left(static_cast<int>(std::min(text_.find_first_not_of(set), text_.size())));
}

CString CString::SpanExcluding(const char* set) const {
    // With no set nothing can stop the span, so the whole text is returned, the opposite of
    // SpanIncluding.
    if (set == nullptr)
        return *this;
    return Left(static_cast<int>(std::min(text_.find_first_of(set), text_.size())));
}

// Tokens are never empty, so an empty result comes only together with start == -1. For "a,,b"
// split at ",": start 0 gives "a" and moves start to 2; the next call skips the second comma,
// gives "b" and sets start to 5; the third call finds 5 >= 4 and ends the walk.
CString CString::Tokenize(const char* delimiters, int& start) const {
    if (start < 0 || start >= GetLength()) {
        start = -1;
        return CString();
    }
    if (delimiters == nullptr || *delimiters == '\0') {
        // The rest is one token; the next call ends the walk.
        CString rest = Mid(start);
        start = GetLength();
        return rest;
    }
    const std::size_t tokenStart = text_.find_first_not_of(delimiters, static_cast<std::size_t>(start));
    // Only delimiters are left, so the walk ends in this call instead of giving an empty token.
    if (tokenStart == std::string::npos) {
        start = -1;
        return CString();
    }
    const std::size_t tokenEnd = std::min(text_.find_first_of(delimiters, tokenStart), text_.size());
    // For a last token with no delimiter after it this is GetLength() + 1, which the range test at
    // the top of the next call accepts as the end.
    start = static_cast<int>(tokenEnd) + 1;
    return CString(text_.substr(tokenStart, tokenEnd - tokenStart));
}

int CString::Find(char ch, int start) const {
    if (start < 0 || start >= GetLength())
        return -1;
    const std::size_t at = text_.find(ch, static_cast<std::size_t>(start));
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::Find(const char* sub, int start) const {
    // Unlike the char form, start may equal GetLength() here, so that an empty sub is found at the
    // very end.
    if (sub == nullptr || start < 0 || start > GetLength())
        return -1;
    const std::size_t at = text_.find(sub, static_cast<std::size_t>(start));
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::ReverseFind(char ch) const {
    const std::size_t at = text_.rfind(ch);
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::FindOneOf(const char* set) const {
    if (set == nullptr)
        return -1;
    const std::size_t at = text_.find_first_of(set);
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

// The explicit length lets TrimLeft(char) pass the address of a single char, which has no
// terminator, and lets NUL itself be trimmed.
CString& CString::TrimLeftSet(const char* set, std::size_t setLength) {
    const std::size_t first = text_.find_first_not_of(set, 0, setLength);
    // npos means that every character is in the set, or that the text is empty, so everything
    // goes.
    text_.erase(0, first == std::string::npos ? text_.size() : first);
    return *this;
}

CString& CString::TrimRightSet(const char* set, std::size_t setLength) {
    const std::size_t last = text_.find_last_not_of(set, std::string::npos, setLength);
    // Keeps up to and including the last character outside the set: for "ab  " last is 1 and the
    // erase starts at 2.
    text_.erase(last == std::string::npos ? 0 : last + 1);
    return *this;
}

// Cutting the right end first leaves fewer characters to shift when the left end is erased.
CString& CString::Trim() { return TrimRight().TrimLeft(); }
CString& CString::Trim(char ch) { return TrimRight(ch).TrimLeft(ch); }
CString& CString::Trim(const char* set) { return TrimRight(set).TrimLeft(set); }

// The - 1 leaves out the array's terminating NUL, which would otherwise count as white space.
CString& CString::TrimLeft() { return TrimLeftSet(kWhiteSpace, sizeof kWhiteSpace - 1); }
CString& CString::TrimLeft(char ch) { return TrimLeftSet(&ch, 1); }
CString& CString::TrimLeft(const char* set) { return set ? TrimLeftSet(set, std::strlen(set)) : *this; }

CString& CString::TrimRight() { return TrimRightSet(kWhiteSpace, sizeof kWhiteSpace - 1); }
CString& CString::TrimRight(char ch) { return TrimRightSet(&ch, 1); }
CString& CString::TrimRight(const char* set) { return set ? TrimRightSet(set, std::strlen(set)) : *this; }

CString& CString::MakeUpper() {
    std::transform(text_.begin(), text_.end(), text_.begin(), AsciiUpper);
    return *this;
}

CString& CString::MakeLower() {
    std::transform(text_.begin(), text_.end(), text_.begin(), AsciiLower);
    return *this;
}

CString& CString::MakeReverse() {
    std::reverse(text_.begin(), text_.end());
    return *this;
}

int CString::Replace(const char* oldText, const char* newText) {
    // An empty search text would match at every position without moving pos, and the loop would
    // not end.
    if (oldText == nullptr || *oldText == '\0')
        return 0;
    const std::string from(oldText);
    const std::string to(newText ? newText : "");
    std::string result;
    int count = 0;
    std::size_t pos = 0;
    // Only the original text is searched, so inserted text is not replaced again: "aaa" with "a"
    // to "aa" gives six characters and a count of 3. Matches don't overlap: "aaa" with "aa" to "b"
    // gives "ba" and 1.
    for (std::size_t at; (at = text_.find(from, pos)) != std::string::npos; pos = at + from.size()) {
        result.append(text_, pos, at - pos);
        result += to;
        ++count;
    }
    if (count > 0) {
        // Adds what follows the last match. With no match at all text_ is left untouched.
        result.append(text_, pos, std::string::npos);
        text_.swap(result);
    }
    return count;
}

int CString::Replace(char oldChar, char newChar) {
    int count = 0;
    for (char& ch : text_) {
        if (ch == oldChar) {
            ch = newChar;
            ++count;
        }
    }
    return count;
}

int CString::Remove(char ch) {
    // std::remove only moves the kept characters forward. The count has to be taken before the
    // erase, which changes end(): "banana" without 'a' keeps 3 and counts 3.
    const auto newEnd = std::remove(text_.begin(), text_.end(), ch);
    const int count = static_cast<int>(text_.end() - newEnd);
    text_.erase(newEnd, text_.end());
    return count;
}

int CString::Insert(int index, char ch) {
    // A negative index inserts at the front, one past the end appends.
    const int at = std::clamp(index, 0, GetLength());
    text_.insert(static_cast<std::size_t>(at), 1, ch);
    return GetLength();
}

int CString::Insert(int index, const char* text) {
    if (text != nullptr) {
        const int at = std::clamp(index, 0, GetLength());
        text_.insert(static_cast<std::size_t>(at), text);
    }
    return GetLength();
}

int CString::Delete(int index, int count) {
    const long long length = GetLength();
    const long long from = std::clamp<long long>(index, 0, length);
    // Limits count to what follows from, so Delete(4, 10) on six characters removes two, and a
    // negative count removes none.
    const long long n = std::clamp<long long>(count, 0, length - from);
    text_.erase(static_cast<std::size_t>(from), static_cast<std::size_t>(n));
    return GetLength();
}

CString& CString::Append(const char* text) {
    if (text != nullptr)
        text_ += text;
    return *this;
}

CString& CString::Append(const CString& text) {
    text_ += text.text_;
    return *this;
}

CString& CString::operator+=(const CString& other) { return Append(other); }
CString& CString::operator+=(const char* text) { return Append(text); }

CString& CString::operator+=(char ch) {
    text_ += ch;
    return *this;
}

// Joins by stored length, so NULs inside either side survive; the const char* forms read their
// text up to its first NUL and take null as empty.
CString operator+(const CString& left, const CString& right) { return CString(left.str() + right.str()); }

CString operator+(const CString& left, const char* right) {
    CString result(left);
    result += right;
    return result;
}

CString operator+(const char* left, const CString& right) {
    CString result(left);
    result += right;
    return result;
}

CString operator+(const CString& left, char right) {
    CString result(left);
    result += right;
    return result;
}

CString operator+(char left, const CString& right) {
    CString result(left);
    result += right;
    return result;
}

// Writing the std::string outputs embedded NULs too, where a const char* would stop at the first.
std::ostream& operator<<(std::ostream& out, const CString& text) { return out << text.str(); }
