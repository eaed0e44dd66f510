// Files, archives and locations as import reads them.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "platform/import_export/URLHandler.h"
#include "platform/mfc/Archive.h"
#include "fixtures/Fixtures.h"
#include "fixtures/ImportFixtures.h"

using Veltrane::CURLHandler;
using Veltrane::CURLParser;

namespace {

// Exercises buffered archives, memory and disk files, and the parsing and opening of locations,
// mostly at their edges: ends of data, fixed sizes, missing files and refused schemes. Archives
// sit on top of a file object and read ahead into their own buffer, so the file position and the
// archive's reading point differ until the archive is flushed or closed. A CMemFile built on a
// caller's buffer works on those bytes in place, so the buffer made here has to outlive the file.
std::vector<BYTE> Bytes(const std::string& text) { return std::vector<BYTE>(text.begin(), text.end()); }

} // namespace

TEST(CArchiveLoading, ReadsLinesAcrossBufferEndsAndGivesBackWhatItReadAhead)
{
    std::string text;
    // Even lines end in LF and odd ones in CR LF; both endings must be stripped, also when a
    // refill falls between the two characters.
    for (int i = 0; i < 100; ++i) text += "line " + std::to_string(i) + (i % 2 ? "\r\n" : "\n");
    text += "last without end";
    std::vector<BYTE> data = Bytes(text);
    CMemFile file(data.data(), UINT(data.size()));
    {
        // The smallest buffer, so that lines straddle refills.
        CArchive archive(&file, CArchive::load, 16);
        CString line;
        for (int i = 0; i < 100; ++i) {
            ASSERT_TRUE(archive.ReadString(line));
            EXPECT_EQ(line, CString("line ") + std::to_string(i).c_str());
        }
        // Text without a final line end still counts as a line; only the call after it reports the
        // end.
        ASSERT_TRUE(archive.ReadString(line));
        EXPECT_EQ(line, "last without end");
        EXPECT_FALSE(archive.ReadString(line));
    }
    // Flushing a loading archive seeks the file back to where reading stopped.
    file.SeekToBegin();
    {
        CArchive archive(&file, CArchive::load, 128);
        CString line;
        archive.ReadString(line);
        archive.Flush();
    }
    EXPECT_EQ(file.GetPosition(), 7u);
}

TEST(CArchiveValues, RoundTripThroughAGrowingMemoryFileAndAShortReadThrows)
{
    // Starts with no data and grows as needed; the values below need more than one step of 64
    // bytes.
    CMemFile file(64);
    const CString longText(std::string(300, 'x'));
    {
        CArchive out(&file, CArchive::store);
        out << BYTE(7) << WORD(0xBEEF) << int(-5) << 2.5 << true << CString("name") << longText;
        // Closing writes out what is still buffered, so the length can be trusted only after it.
        out.Close();
    }
    // The first five values take 16 bytes. A short string has one length byte, so "name" takes 5;
    // one of 300 characters needs a marker byte and a two-byte length, so 303. Together that is
    // 324.
    EXPECT_EQ(file.GetLength(), 1u + 2 + 4 + 8 + 1 + 5 + 3 + 300);
    file.SeekToBegin();
    // Values carry no type marks, so they have to be read in the order and with the types they
    // were written.
    CArchive in(&file, CArchive::load);
    BYTE b = 0;
    WORD w = 0;
    int i = 0;
    double d = 0;
    bool flag = false;
    CString name, text;
    in >> b >> w >> i >> d >> flag >> name >> text;
    EXPECT_EQ(b, 7);
    EXPECT_EQ(w, 0xBEEF);
    EXPECT_EQ(i, -5);
    EXPECT_EQ(d, 2.5);
    EXPECT_TRUE(flag);
    EXPECT_EQ(name, "name");
    EXPECT_EQ(text, longText);
    try {
        in >> i;
        FAIL() << "read past the end";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
    }
    // Writing to a loading archive is refused.
    EXPECT_THROW(in << i, CArchiveException);
}

TEST(CMemFileFixed, AFixedBufferReadsItsBytesAndRefusesToGrow)
{
    BYTE data[] = {'a', 'b', 'c'};
    CMemFile file(data, 3);
    // Zeroed so that the three bytes read are followed by a terminator and can be compared as a
    // string.
    char out[8] = {};
    EXPECT_EQ(file.Read(out, 8), 3u);
    EXPECT_STREQ(out, "abc");
    EXPECT_EQ(file.Read(out, 8), 0u);
    file.SeekToBegin();
    file.Write("z", 1);
    // The write went straight into the caller's array.
    EXPECT_EQ(data[0], 'z');
    // From the end, even one more byte would need a larger buffer, which a file on a fixed array
    // can't get.
    file.SeekToEnd();
    EXPECT_THROW(file.Write("more", 4), CMemoryException);
    EXPECT_THROW(file.Seek(-1, CFile::begin), CFileException);
}

TEST(CFileOpening, FailuresThrowFileExceptionsNamingTheFile)
{
    struct Case {
        std::string path;
        int cause;
    };
    // A path to a folder counts as access denied, not as missing, and an empty path has its own
    // cause.
    const Case cases[] = {
        {Fixtures::DataPath("bad/does_not_exist.mol"), CFileException::fileNotFound},
        {Fixtures::DataPath("bad"), CFileException::accessDenied},
        {"", CFileException::badPath},
    };
    for (const Case& c : cases) {
        try {
            CFile file(c.path.c_str(), CFile::modeRead | CFile::shareDenyNone);
            FAIL() << "opened " << c.path;
        } catch (const CFileException& e) {
            EXPECT_EQ(e.m_cause, c.cause) << c.path;
            char message[1024];
            ASSERT_TRUE(e.GetErrorMessage(message, sizeof(message)));
            EXPECT_NE(std::string(message).find(c.path), std::string::npos) << message;
        }
    }
    CStdioFile file(Fixtures::DataPath("water.mol").c_str(), CFile::modeRead | CFile::typeText);
    CString line;
    ASSERT_TRUE(file.ReadString(line));
    EXPECT_EQ(line, "water");
    EXPECT_EQ(file.GetFileName(), "water.mol");
    EXPECT_EQ(file.GetFileTitle(), "water");
}

TEST(CURLParsing, LocationsSplitIntoSchemeHostPortPathAndExtension)
{
    struct Case {
        const char* location;
        // 1 for file locations, 2 for those with another scheme, 0 for plain paths without one.
        int valid;   // IsValidInputURL
        const char* scheme;
        const char* host;
        int port;
        const char* path;
        const char* extension;
    };
    // Scheme, host and extension are lowered, but the path keeps its case. The user part, query
    // and fragment are dropped, and %20 becomes a space. A drive letter such as C: is not taken
    // for a scheme, a missing port is -1, and a lone % with no digits after it stays as it is.
    const Case cases[] = {
        {"file:///data/x.PDB", 1, "file", "", -1, "/data/x.PDB", "pdb"},
        {"FILE://localhost/a%20b/y.mol?v=1#top", 1, "file", "localhost", -1, "/a b/y.mol", "mol"},
        {"file:relative/z.sdf", 1, "file", "", -1, "relative/z.sdf", "sdf"},
        {"http://user@Example.org:8080/get/1ubq.pdb", 2, "http", "example.org", 8080, "/get/1ubq.pdb", "pdb"},
        {"ftp://host/archive", 2, "ftp", "host", -1, "/archive", ""},
        {"C:\\data\\x.mol", 0, "", "", -1, "C:\\data\\x.mol", "mol"},
        {"tests/data/water.mol", 0, "", "", -1, "tests/data/water.mol", "mol"},
        {"100%", 0, "", "", -1, "100%", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.location);
        const CURLParser parser(c.location);
        EXPECT_EQ(CURLHandler::GetURLHandler()->IsValidInputURL(c.location), c.valid);
        EXPECT_EQ(parser.GetScheme(), c.scheme);
        EXPECT_EQ(parser.GetHost(), c.host);
        EXPECT_EQ(parser.GetPort(), c.port);
        EXPECT_EQ(parser.GetPath(), c.path);
        EXPECT_EQ(parser.GetExtension(), c.extension);
    }
    EXPECT_EQ(CURLParser::EncodeProxyServer("file:///x.pdb", "proxy", 8080), "http://proxy:8080/file:///x.pdb");
}

TEST(CURLOpening, FileLocationsOpenAndEveryOtherSchemeIsRefusedClearly)
{
    Fixtures::TemporaryFile file("with space.mol", "content\n");
    std::string location = "file://" + file.GetPath();
    // Escapes the first space only, so the folder of the temporary file must not contain one.
    location.replace(location.find(' '), 1, "%20");
    // The caller owns the file that OpenInputURL returns.
    std::unique_ptr<CStdioFile> opened(CURLHandler::GetURLHandler()->OpenInputURL(location.c_str()));
    ASSERT_NE(opened, nullptr);
    EXPECT_FALSE(opened->IsKindOf(RUNTIME_CLASS(CStdioSocketFile)));
    CString line;
    ASSERT_TRUE(opened->ReadString(line));
    EXPECT_EQ(line, "content");

    const std::pair<const char*, const char*> refused[] = {
        {"https://example.org/1ubq.pdb", "only file: locations can be read here"},
        {"file://otherhost/x.pdb", "a file: location must name a local file"},
        {"file:///no/such/file.pdb", "File not found: /no/such/file.pdb"},
    };
    for (const auto& [where, text] : refused) {
        try {
            // The call is expected to throw; delete just releases the file if it opens after all,
            // before the test fails.
            delete CURLHandler::GetURLHandler()->OpenInputURL(where);
            FAIL() << "opened " << where;
        } catch (const CFileException& e) {
            EXPECT_NE(e.ErrorText().find(text), std::string::npos) << e.ErrorText();
        }
    }
}
