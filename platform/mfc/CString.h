#pragma once
// CString: the narrow string of the MFC-style interfaces, held in a std::string.
//
// The length counts embedded NULs. Index arguments of Mid, Left, Right, Insert and Delete are
// clamped into range as MFC does; GetAt and SetAt throw CInvalidArgException for an index out
// of range. Case operations (MakeUpper, MakeLower, CompareNoCase) are ASCII only.
#include <cstdarg>
#include <cstddef>
#include <functional>
#include <iosfwd>
#include <string>

class CString {
public:
    CString() = default;
    CString(const char* text);  // null gives the empty string
    CString(const std::string& text) : text_(text) {}
    CString(std::string&& text) : text_(std::move(text)) {}
    CString(const char* text, int length);  // exactly length chars (NULs included); null or length <= 0: empty
    explicit CString(char ch, int count = 1);

    CString& operator=(const char* text);
    CString& operator=(const std::string& text);
    CString& operator=(char ch);

    // Size and access
    int GetLength() const { return static_cast<int>(text_.size()); }
    bool IsEmpty() const { return text_.empty(); }
    void Empty() { text_.clear(); }
    operator const char*() const { return text_.c_str(); }
    const char* GetString() const { return text_.c_str(); }
    const std::string& str() const { return text_; }
    char GetAt(int index) const;
    char operator[](int index) const { return GetAt(index); }
    void SetAt(int index, char ch);

    // Formatting (printf rules, any length)
    void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void AppendFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void FormatV(const char* format, va_list args);
    void AppendFormatV(const char* format, va_list args);

    // Comparison: <0, 0 or >0. A null text compares as the empty string.
    int Compare(const CString& other) const;
    int Compare(const char* other) const;
    int CompareNoCase(const CString& other) const;
    int CompareNoCase(const char* other) const;

    // Sub-strings
    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString Left(int count) const;
    CString Right(int count) const;
    CString SpanIncluding(const char* set) const;
    CString SpanExcluding(const char* set) const;
    // The next token after `start` (leading delimiters skipped); `start` moves past the token's
    // delimiter. At the end it returns the empty string and sets `start` to -1. With no
    // delimiters the rest is one token.
    CString Tokenize(const char* delimiters, int& start) const;

    // Searching: the index found, or -1.
    int Find(char ch, int start = 0) const;
    int Find(const char* sub, int start = 0) const;
    int ReverseFind(char ch) const;
    int FindOneOf(const char* set) const;

    // Trimming: no argument trims white space (" \t\n\v\f\r").
    CString& Trim();
    CString& Trim(char ch);
    CString& Trim(const char* set);
    CString& TrimLeft();
    CString& TrimLeft(char ch);
    CString& TrimLeft(const char* set);
    CString& TrimRight();
    CString& TrimRight(char ch);
    CString& TrimRight(const char* set);

    // Editing
    CString& MakeUpper();
    CString& MakeLower();
    CString& MakeReverse();
    int Replace(const char* oldText, const char* newText);  // count of replacements
    int Replace(char oldChar, char newChar);
    int Remove(char ch);                                    // count of removed chars
    int Insert(int index, char ch);                         // the new length
    int Insert(int index, const char* text);
    int Delete(int index, int count = 1);                   // the new length
    CString& Append(const char* text);
    CString& Append(const CString& text);

    CString& operator+=(const CString& other);
    CString& operator+=(const char* text);
    CString& operator+=(char ch);

private:
    CString& TrimLeftSet(const char* set, std::size_t setLength);
    CString& TrimRightSet(const char* set, std::size_t setLength);

    std::string text_;
};

CString operator+(const CString& left, const CString& right);
CString operator+(const CString& left, const char* right);
CString operator+(const char* left, const CString& right);
CString operator+(const CString& left, char right);
CString operator+(char left, const CString& right);

// Each comparison has a CString/CString, CString/const char* and const char*/CString form, so
// that neither side goes through the const char* conversion.
inline bool operator==(const CString& a, const CString& b) { return a.str() == b.str(); }
inline bool operator==(const CString& a, const char* b) { return a.Compare(b) == 0; }
inline bool operator==(const char* a, const CString& b) { return b.Compare(a) == 0; }
inline bool operator!=(const CString& a, const CString& b) { return !(a == b); }
inline bool operator!=(const CString& a, const char* b) { return !(a == b); }
inline bool operator!=(const char* a, const CString& b) { return !(a == b); }
inline bool operator<(const CString& a, const CString& b) { return a.Compare(b) < 0; }
inline bool operator<(const CString& a, const char* b) { return a.Compare(b) < 0; }
inline bool operator<(const char* a, const CString& b) { return b.Compare(a) > 0; }
inline bool operator>(const CString& a, const CString& b) { return a.Compare(b) > 0; }
inline bool operator>(const CString& a, const char* b) { return a.Compare(b) > 0; }
inline bool operator>(const char* a, const CString& b) { return b.Compare(a) < 0; }
inline bool operator<=(const CString& a, const CString& b) { return a.Compare(b) <= 0; }
inline bool operator<=(const CString& a, const char* b) { return a.Compare(b) <= 0; }
inline bool operator<=(const char* a, const CString& b) { return b.Compare(a) >= 0; }
inline bool operator>=(const CString& a, const CString& b) { return a.Compare(b) >= 0; }
inline bool operator>=(const CString& a, const char* b) { return a.Compare(b) >= 0; }
inline bool operator>=(const char* a, const CString& b) { return b.Compare(a) <= 0; }

std::ostream& operator<<(std::ostream& out, const CString& text);

template <>
struct std::hash<CString> {
    std::size_t operator()(const CString& text) const noexcept { return std::hash<std::string>()(text.str()); }
};
