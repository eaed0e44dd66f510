/*
 * Default-constructed fonts and DefaultFont take face and size from the same constants.
 */
#include "platform/utils/Font.h"

namespace Veltrane {

namespace {
const char* const DefaultFace = "Arial";
const long DefaultSize = 12;
} // namespace

const Font Font::DefaultFont(DefaultFace, DefaultSize);

Font::Font() : face_(DefaultFace), size_(DefaultSize) {}

} // namespace Veltrane
