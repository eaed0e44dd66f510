#pragma once
// Common::Font: the common library's font (a wide face name, a size in points, bold, italic).
#include <string>

namespace Common {

class Font {
public:
    Font() : Font(L"Arial", 12.0) {}
    Font(const std::wstring& face, double size, bool bold = false, bool italic = false)
        : face_(face), size_(size), bold_(bold), italic_(italic) {}

    static Font DefaultFont();  // Arial, 12

    const std::wstring& GetFace() const { return face_; }
    double GetSize() const { return size_; }
    bool IsBold() const { return bold_; }
    bool IsItalic() const { return italic_; }
    void SetFace(const std::wstring& face) { face_ = face; }
    void SetSize(double size) { size_ = size; }
    void SetBold(bool bold) { bold_ = bold; }
    void SetItalic(bool italic) { italic_ = italic; }

    bool operator==(const Font& other) const = default;

private:
    std::wstring face_;
    double size_;
    bool bold_;
    bool italic_;
};

} // namespace Common
