/*
 * Splits a location into lower-case scheme, host, port and decoded path, and opens the ones that
 * name a local file. The parsing happens once, in the CURLParser constructor, and the other parser
 * methods only read the stored parts. The handler keeps no state: each call parses its text
 * afresh, tests the scheme, and then either answers with a number, opens the path or throws. Text
 * without a scheme counts as a plain path, which OpenInputURL refuses.
 */
#include "platform/import_export/URLHandler.h"

#include <cctype>

IMPLEMENT_DYNAMIC(CStdioSocketFile, CStdioFile)

namespace Veltrane {

namespace {

// Returns -1 for a non-digit, so that the caller can tell it from the valid value 0.
int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "%XX" sequences become bytes; a '%' without two hex digits stays as it is.
CString PercentDecoded(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Both digits must lie inside the text, so a '%' among the last two characters is copied
        // as it is. "%2F" gives 2 * 16 + 15 = 47, which is '/'.
        if (text[i] == '%' && i + 2 < text.size()) {
            const int high = HexValue(text[i + 1]);
            const int low = HexValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                out.push_back(char(high * 16 + low));
                // Skipping the digits means decoded bytes are not scanned again: "%2541" becomes
                // "%41", not "A".
                i += 2;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return CString(std::move(out));
}

// The scheme at the start of the text (letters, digits, '+', '-', '.'; two characters at least),
// or an empty string.
std::string SchemeOf(const std::string& text)
{
    if (text.empty() || !std::isalpha(static_cast<unsigned char>(text[0]))) return std::string();
    size_t i = 1;
    while (i < text.size() && (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '+' ||
                               text[i] == '-' || text[i] == '.'))
        ++i;
    // For "C:\a.pdb" the scan stops at i = 1, so a drive letter is not taken for a scheme.
    if (i < 2 || i >= text.size() || text[i] != ':') return std::string();
    return text.substr(0, i);
}

std::string WithoutQueryAndFragment(const std::string& text)
{
    return text.substr(0, text.find_first_of("?#"));
}

} // namespace

CURLParser::CURLParser(const CString& location)
{
    std::string text = location.str();
    const size_t first = text.find_first_not_of(" \t\r\n");
    const size_t last = text.find_last_not_of(" \t\r\n");
    text = first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
    const std::string scheme = SchemeOf(text);
    // A plain path keeps its '?' and '#', which may be part of a file name, but its percent
    // sequences are still decoded.
    if (scheme.empty()) {
        path_ = PercentDecoded(text);
        return;
    }
    scheme_ = CString(scheme);
    scheme_.MakeLower();
    // The cut comes before decoding, so an encoded "%23" or "%3F" in the path survives as '#' or
    // '?'.
    std::string rest = WithoutQueryAndFragment(text.substr(scheme.size() + 1));
    if (rest.compare(0, 2, "//") == 0) {
        const size_t slash = rest.find('/', 2);
        std::string authority = rest.substr(2, slash == std::string::npos ? std::string::npos : slash - 2);
        rest = slash == std::string::npos ? std::string() : rest.substr(slash);
        // User information before the last '@' is dropped and stored nowhere.
        const size_t at = authority.rfind('@');
        if (at != std::string::npos) authority = authority.substr(at + 1);
        const size_t colon = authority.rfind(':');
        if (colon != std::string::npos) {
            const std::string digits = authority.substr(colon + 1);
            // At most five digits keeps std::stoi within int. When the test fails, the colon and
            // what follows stay in the host and the port stays -1; "[::1]" is kept whole this way,
            // because "1]" is not a number.
            bool ok = !digits.empty() && digits.size() <= 5;
            for (char c : digits) ok = ok && std::isdigit(static_cast<unsigned char>(c));
            if (ok) {
                port_ = std::stoi(digits);
                authority = authority.substr(0, colon);
            }
        }
        host_ = CString(authority);
        host_.MakeLower();
    }
    path_ = PercentDecoded(rest);
}

CString CURLParser::GetExtension() const
{
    // Looking only behind the last '/' keeps a dot in a folder name from counting: "/v1.2/data"
    // has no extension, and "/v1.2/A.PDB" gives "pdb".
    const int slash = path_.ReverseFind('/');
    const CString name = slash < 0 ? path_ : path_.Mid(slash + 1);
    const int dot = name.ReverseFind('.');
    if (dot < 0 || dot + 1 >= name.GetLength()) return CString();
    CString extension = name.Mid(dot + 1);
    extension.MakeLower();
    return extension;
}

// On failure the caller's path is left untouched.
bool CURLParser::GetLocalPath(CString& path) const
{
    if (scheme_ != "file" || path_.IsEmpty()) return false;
    if (!host_.IsEmpty() && host_ != "localhost") return false;
    path = path_;
    return true;
}

CString CURLParser::EncodeProxyServer(const CString& location, const CString& proxyHost, int port)
{
    CString encoded;
    encoded.Format("http://%s:%d/%s", proxyHost.GetString(), port, location.GetString());
    return encoded;
}

// The handler is a static object built on the first call, so callers must not delete it.
CURLHandler* CURLHandler::GetURLHandler()
{
    static CURLHandler handler;
    return &handler;
}

int CURLHandler::IsValidInputURL(const CString& location) const
{
    const CURLParser parser(location);
    if (!parser.HasScheme()) return 0;
    return parser.GetScheme() == "file" ? 1 : 2;
}

CStdioFile* CURLHandler::OpenInputURL(const CString& location)
{
    const CURLParser parser(location);
    if (!parser.HasScheme())
        throw CURLException(CFileException::badPath, location, "Not a location: " + location);
    if (parser.GetScheme() != "file")
        throw CURLException(CFileException::accessDenied, location,
                            "Cannot open " + location + ": only file: locations can be read here (" +
                                parser.GetScheme() + ": needs network access, which is not available)");
    CString path;
    if (!parser.GetLocalPath(path))
        throw CURLException(CFileException::badPath, location,
                            "Cannot open " + location + ": a file: location must name a local file");
    return new CStdioFile(path, CFile::modeRead | CFile::shareDenyNone | CFile::typeText);
}

} // namespace Veltrane
