#pragma once
// Line-by-line reading of a text held in memory, for the format readers.
#include <string>
#include <string_view>

namespace Veltrane::ImportExport {

// Yields the lines of a text without their line ends ("\n" or "\r\n").
class TextLines {
public:
    explicit TextLines(std::string_view text) : text_(text) {}
    bool Next(std::string_view& line)
    {
        if (position_ >= text_.size()) return false;
        size_t end = text_.find('\n', position_);
        if (end == std::string_view::npos) end = text_.size();
        line = text_.substr(position_, end - position_);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        position_ = end + 1;
        return true;
    }

private:
    std::string_view text_;
    size_t position_ = 0;
};

// Blank, tab, line feed, vertical tab, form feed and carriage return.
inline bool IsBlankCharacter(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

inline std::string_view TrimView(std::string_view text)
{
    size_t first = 0, last = text.size();
    while (first < last && IsBlankCharacter(text[first])) ++first;
    while (last > first && IsBlankCharacter(text[last - 1])) --last;
    return text.substr(first, last - first);
}

inline bool IsBlank(std::string_view text) { return TrimView(text).empty(); }

inline bool StartsWith(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

} // namespace Veltrane::ImportExport
