#pragma once
// Veltrane::Font: the document model's label font, a face name and a size in points.
// (Common::Font is the common library's richer font; the two are not converted.)
#include "platform/mfc/CString.h"

namespace Veltrane {

class Font {
public:
    // The default font: DefaultFont's face and size.
    Font();
    Font(const CString& face, long size) : face_(face), size_(size) {}

    // The font new labels get when none is given: "Arial", 12 points.
    static const Font DefaultFont;

    const CString& GetFace() const { return face_; }
    long GetSize() const { return size_; }
    void SetFace(const CString& face) { face_ = face; }
    void SetSize(long size) { size_ = size; }

    // Faces compare exactly (case-sensitive).
    bool operator==(const Font& other) const { return face_ == other.face_ && size_ == other.size_; }
    bool operator!=(const Font& other) const { return !(*this == other); }

private:
    CString face_;
    long size_;
};

} // namespace Veltrane
