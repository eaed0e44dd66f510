// What an import takes in is bounded: devices, FIFOs and data over the importer's limit are
// refused before they are read, and the document is left as it was.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "platform/import_export/detail/BoundedInput.h"
#include "platform/import_export/Importer.h"
#include "platform/import_export/MoleculeIO.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/TreeRoot.h"
#include "fixtures/Fixtures.h"
#include "fixtures/ImportFixtures.h"

using namespace Veltrane;

namespace {

// Tries imports that have to be turned away early and checks the message as well as the untouched
// document. Paths that aren't regular files are tested through MoleculeIO and through
// ReadFileBounded, which must give the same reason. Size limits are tested at three levels,
// through a file import, an importer over memory and the archive itself, each just at or around
// the boundary. The importer limit is static and therefore shared, so its value when a reader runs
// decides the outcome.
const char* const kNotRegular = "not a regular file (devices, FIFOs and sockets are not read)";

std::string WaterText() { return Fixtures::ReadFileText(Fixtures::DataPath("water.mol")); }

} // namespace

TEST(BoundedInput, DevicesAndFifosAreRefusedUnread)
{
    // Serves only to obtain a temporary folder in which the FIFO can be created.
    Fixtures::TemporaryFile holder("unused.mol", "");
    const std::string fifo = std::filesystem::path(holder.GetPath()).parent_path() / "pipe.mol";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Reading /dev/zero would never end, and opening a FIFO that has no writer would block, so a
    // refusal that came too late would hang the test.
    for (const std::string& path : {std::string("/dev/zero"), fifo}) {
        ChemDoc doc;
        MoleculeIO reader;
        EXPECT_FALSE(reader.ImportFile(&doc, CString(path), nullptr)) << path;
        EXPECT_EQ(reader.GetErrorMessage(), CString(path) + ": " + kNotRegular);
        EXPECT_EQ(doc.GetTreeRoot()->GetNumChildren(), 0);

        std::string text;
        CString error;
        EXPECT_FALSE(ImportExport::ReadFileBounded(path, 1 << 20, text, error)) << path;
        EXPECT_EQ(error, kNotRegular);
        EXPECT_TRUE(text.empty());
    }
    std::string text;
    CString error;
    EXPECT_FALSE(ImportExport::ReadFileBounded(std::filesystem::temp_directory_path().string(), 100, text, error));
    EXPECT_EQ(error, "a folder, not a file");
}

TEST(BoundedInput, DataOverTheImportersLimitIsRefused)
{
    // Created before the first change, because a limit set here applies to every importer in the
    // process.
    Fixtures::ImporterPreferencesGuard guard;
    // The default is 2 * 2^30 = 2147483648 bytes.
    EXPECT_EQ(Importer::GetInputLimit(), ULONGLONG(2) << 30);
    const std::string water = WaterText();
    Fixtures::TemporaryFile file("water.mol", water);

    // Data of exactly the limit is accepted; with the limit one byte lower the same file is
    // refused.
    Importer::SetInputLimit(water.size());
    {
        ChemDoc doc;
        MoleculeIO reader;
        EXPECT_TRUE(reader.ImportFile(&doc, file.GetPath().c_str(), nullptr)) << reader.GetErrorMessage();
    }
    Importer::SetInputLimit(water.size() - 1);
    CString expected;
    expected.Format("the data is larger than the import limit of %zu bytes", water.size() - 1);
    {
        ChemDoc doc;
        MoleculeIO reader;
        EXPECT_FALSE(reader.ImportFile(&doc, file.GetPath().c_str(), nullptr));
        EXPECT_EQ(reader.GetErrorMessage(), CString(file.GetPath()) + ": " + expected);
        EXPECT_EQ(doc.GetTreeRoot()->GetNumChildren(), 0);
    }
    // Through the importer, over memory: the same limit.
    std::string copy = water;
    // The file works on the bytes of copy directly, so the string must stay alive and unchanged in
    // size.
    CMemFile memory(reinterpret_cast<BYTE*>(copy.data()), UINT(copy.size()));
    CArchive archive(&memory, CArchive::load);
    ChemDoc doc;
    Importer importer("mol");
    EXPECT_FALSE(importer.ImportDocument(doc, archive, nullptr));
    EXPECT_EQ(importer.GetErrorMessage(), CString("the archive: ") + expected);
    EXPECT_EQ(doc.GetTreeRoot()->GetNumChildren(), 0);
}

// The archive's own bound: exactly `limit` bytes pass, one more does not, also when part of
// the data is already in the archive's buffer.
TEST(BoundedInput, ArchiveReadsStopOneBytePastTheLimit)
{
    // 10000 bytes in all: a first line of 4 and then 9996 without a line end.
    std::string data = "abc\n" + std::string(9996, 'x');
    for (size_t limit : {size_t(9995), size_t(9996), size_t(9997)}) {
        CMemFile memory(reinterpret_cast<BYTE*>(data.data()), UINT(data.size()));
        CArchive archive(&memory, CArchive::load, 128);
        CString first;
        archive.ReadString(first);   // fills the buffer
        std::string text;
        const bool complete = archive.ReadToEnd(text, limit);
        // The first line is already consumed, so 9996 bytes remain, part of them in the 128-byte
        // buffer. A limit of 9995 is one short and gives false; 9996 and 9997 succeed.
        EXPECT_EQ(complete, limit >= 9996) << limit;
        // Also holds after a failed read: the text never grows past the limit.
        EXPECT_LE(text.size(), limit);
    }
}
