#pragma once
// Common::StringLoader: the string resources of the common library, and wide/narrow conversion.
//
// The narrow side of ToSString/ToWString is UTF-8. Characters that cannot be encoded (lone
// surrogates, values past U+10FFFF) and malformed UTF-8 bytes become U+FFFD.
// The resource-name comparison `CompareStrings` lives in platform/utils/StringUtils.h
// (namespace Veltrane), next to CString's other helpers.
#include <map>
#include <string>

namespace Common {

class StringLoader {
public:
    // Resource ids in use.
    enum : unsigned {
        NameId = 0x1100000,
        OfflineVisibilityId = 0x1100003,
        OfflineSelectionId = 0x1100004,
        MergeSourceIdId = 0x1100020,
        MergeSourceModelId = 0x1100021,
    };

    static StringLoader& Instance();

    // The text of a resource; empty for an unknown id.
    std::wstring GetString(unsigned id) const;
    // Replaces or adds a resource (for hosts and tests).
    void SetString(unsigned id, const std::wstring& text);

private:
    StringLoader();

    std::map<unsigned, std::wstring> strings_;
};

std::string ToSString(const std::wstring& text);
std::wstring ToWString(const std::string& text);

} // namespace Common
