#include "platform/common/Font.h"

namespace Common {

// Gives the same face and size as the default constructor.
Font Font::DefaultFont() { return Font(L"Arial", 12.0); }

} // namespace Common
