// The DCD record reader, the byte-order rule and the ENE energy table.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "conformations/detail/DcdReader.h"
#include "tests/conformations/DcdWriter.h"

namespace Dcd = Veltrane_Commands::detail::Dcd;

namespace {

// Gives the bytes of v in the machine's own order, so a reader with needsByteSwap off gets v back
// unchanged.
std::string Word(int32_t v)
{
    std::string s(4, '\0');
    std::memcpy(&s[0], &v, 4);
    return s;
}

} // namespace

TEST(DcdRecords, ByteOrderFollowsTheFirstWord)
{
    // The rule is a threshold on the first word: 65535 still counts as native, 65536 as swapped.
    // 84 << 24 is how the header length 84 looks in the other byte order.
    const struct {
        int32_t first;
        bool swap;
    } cases[] = {{84, false}, {65535, false}, {65536, true}, {84 << 24, true}, {-5, false}};
    for (const auto& c : cases) {
        std::istringstream in(Word(c.first) + "rest");
        // Start from the opposite answer, so that a detection that leaves the flag untouched
        // fails.
        Dcd::needsByteSwap = !c.swap;
        Dcd::DetectByteOrder(in);
        EXPECT_EQ(Dcd::needsByteSwap, c.swap) << c.first;
        // The word must stay unread, because it is also the opening length of the header record.
        EXPECT_EQ(in.tellg(), 0);
    }
    std::istringstream shortFile("ab");
    Dcd::DetectByteOrder(shortFile);
    EXPECT_FALSE(Dcd::needsByteSwap);
}

TEST(DcdRecords, FramingIsCheckedOnBothSides)
{
    Dcd::needsByteSwap = false;
    // With the 8-byte buffer below, the 12-byte record stores 7 and 9, skips 5 and still compares
    // the closing 12. End means that no byte was left; a single stray byte is already Cut.
    const struct {
        const char* name;
        std::string data;
        Dcd::RecordStatus status;
        int32_t firstWord;
    } cases[] = {
        {"whole record", Word(8) + Word(7) + Word(9) + Word(8), Dcd::RecordStatus::Ok, 7},
        {"longer than the buffer: the rest skipped", Word(12) + Word(7) + Word(9) + Word(5) + Word(12),
         Dcd::RecordStatus::Ok, 7},
        {"closing marker differs", Word(8) + Word(7) + Word(9) + Word(6), Dcd::RecordStatus::BadTrailer, 7},
        {"closing marker missing", Word(8) + Word(7) + Word(9), Dcd::RecordStatus::Cut, 7},
        {"length 0 with bytes after it", Word(0) + Word(7) + Word(0), Dcd::RecordStatus::BadLength, 0},
        {"negative length", Word(-8) + Word(7) + Word(9) + Word(-8), Dcd::RecordStatus::BadLength, 0},
        {"payload cut short", Word(8) + Word(7), Dcd::RecordStatus::Cut, 0},
        {"length beyond the file", Word(0x7FFFFFFF) + Word(7), Dcd::RecordStatus::Cut, 0},
        {"nothing left", std::string(), Dcd::RecordStatus::End, 0},
        {"a stray byte", std::string("x"), Dcd::RecordStatus::Cut, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::istringstream in(c.data);
        uint64_t remaining = c.data.size();
        int32_t buffer[2] = {};
        int64_t length = 0;
        EXPECT_EQ(Dcd::ReadRecord(in, buffer, 8, remaining, length), c.status);
        // The payload is stored before the closing marker is compared, so it is there for
        // BadTrailer too.
        if (c.status == Dcd::RecordStatus::Ok || c.status == Dcd::RecordStatus::BadTrailer) {
            EXPECT_EQ(buffer[0], c.firstWord);
        }
        if (c.status == Dcd::RecordStatus::Ok) {
            EXPECT_EQ(remaining, 0u);
        }
    }
}

TEST(DcdRecords, ShortHeaderAndTitleRecordsReadAsZeros)
{
    // A header record longer than 84 bytes is read in part; the title record holds one line.
    DcdTest::Writer w;
    w.Record([&] {
        w.Bytes("CORD");
        // Word 0 is the frame count, word 2 the save interval and word 3 the step count. CORD and
        // these 20 words fill 84 bytes, so the extra word makes the record 88 long.
        for (int i = 0; i < 20; ++i) w.Int(i == 0 ? 2 : i == 2 ? 1 : i == 3 ? 2 : 0);
        w.Int(99);   // beyond the 84 bytes the import reads
    });
    w.Record([&] {
        w.Int(1);
        w.Bytes(std::string("only title") + std::string(70, ' '));
    });
    w.WriteAtomCount(1);
    for (int k = 0; k < 2; ++k) w.WriteFrame({1.0f + k}, {2.0f}, {3.0f});
    std::istringstream in(w.Data());
    Dcd::Trajectory t;
    std::string error;
    ASSERT_TRUE(Dcd::ReadTrajectory(in, w.Data().size(), "f", 1, t, error, nullptr, nullptr)) << error;
    EXPECT_EQ(t.title1, "only title" + std::string(70, ' '));   // trailing blanks kept
    EXPECT_EQ(t.title2, "");
    ASSERT_EQ(t.frames.size(), 2u);
    EXPECT_EQ(std::vector<float>(t.frames[1].get(), t.frames[1].get() + 3), (std::vector<float>{2.0f, 2.0f, 3.0f}));
}

TEST(DcdRecords, SwapsReverseOnlyWhenAsked)
{
    Dcd::needsByteSwap = false;
    int32_t i = 0x01020304;
    double d = 1.5;
    Dcd::SwapInt32(i);
    Dcd::SwapDouble(d);
    EXPECT_EQ(i, 0x01020304);
    EXPECT_EQ(d, 1.5);
    Dcd::needsByteSwap = true;
    Dcd::SwapInt32(i);
    EXPECT_EQ(i, 0x04030201);
    // Reversing the bytes twice must give the value back, which tests the swap without naming the
    // swapped number.
    Dcd::SwapDouble(d);
    Dcd::SwapDouble(d);
    EXPECT_EQ(d, 1.5);
    float f = 2.0f;
    Dcd::SwapFloat(f);
    EXPECT_NE(f, 2.0f);
    // The flag is shared by the whole process, so it is put back for the tests that follow.
    Dcd::needsByteSwap = false;
}

// ---------------------------------------------------------------- energy table

TEST(EnergyTable, TokensAndRows)
{
    // The first character decides: a digit, a minus or a point makes a token numeric, whatever
    // follows it.
    const struct {
        const char* token;
        bool numeric;
    } tokens[] = {{"12abc", true}, {"-5.0", true}, {"-", true}, {"abc", false}, {"E1", false}, {"1e5", true},
                  {".", true}, {"n/a", false}};
    for (const auto& t : tokens) EXPECT_EQ(Dcd::IsNumericToken(t.token), t.numeric) << t.token;

    struct Case {
        const char* text;
        std::vector<std::string> titles;
        std::vector<std::vector<std::string>> rows;
    };
    // Values form one stream that is cut into rows by the number of titles, even when some come
    // before the titles: 1 2 3 4 under the single title A gives four rows. A short last row is
    // kept as it is.
    const Case cases[] = {
        {"any first line\nSTEP TOTE\n10 -5.0\n20 -6.0\n", {"Step", "Total Energy"}, {{"10", "-5.0"}, {"20", "-6.0"}}},
        {"x\nSTEP TOTE\n5 n/a\n", {"Step", "Total Energy"}, {{"5", "n/a"}}},
        {"x\n1 2\nA\n3 4\n", {"A"}, {{"1"}, {"2"}, {"3"}, {"4"}}},
        {"x\nA B C D E\n1 2 3", {"A", "B", "C", "D", "E"}, {{"1", "2", "3"}}},
        {"", {}, {}},
        {"only a first line", {}, {}},
        {"x\nStep step VDW RGY\n", {"Step", "step", "Van der Waals Energy", "Radius of Gyration"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::istringstream in(c.text);
        Dcd::EnergyTable table;
        EXPECT_TRUE(table.Read(in));
        table.RenameTitles();
        EXPECT_EQ(table.GetTitles(), c.titles);
        ASSERT_EQ(table.GetRowCount(), int(c.rows.size()));
        for (const auto& row : c.rows) EXPECT_EQ(table.NextRow(), row);
        // Reading past the end gives an empty row, and keeps doing so until Rewind.
        EXPECT_TRUE(table.NextRow().empty());
        EXPECT_TRUE(table.NextRow().empty());
        table.Rewind();
        if (!c.rows.empty()) {
            EXPECT_EQ(table.NextRow(), c.rows[0]);
        }
    }
}

TEST(EnergyTable, OverfullLinesAreFound)
{
    std::istringstream wrapped("x\nA B C\n1 2\n3\n4 5 6\n");   // a row may wrap over lines
    Dcd::EnergyTable ok;
    ok.Read(wrapped);
    EXPECT_EQ(ok.GetOverfullLine(), 0);
    std::istringstream overfull("x\nA B\n1 2\n3 4 5\n6\n");
    Dcd::EnergyTable bad;
    bad.Read(overfull);
    EXPECT_EQ(bad.GetOverfullLine(), 4);
}

TEST(EnergyTable, CompanionNames)
{
    // The last lower-case .dcd and all after it give way to .ene, even when it belongs to a
    // folder, as in x.dcd/run. Without one, .ene is appended.
    const std::pair<const char*, const char*> names[] = {
        {"run.dcd", "run.ene"}, {"a/run.DCD", "a/run.DCD.ene"}, {"x.dcd/run.dcd", "x.dcd/run.ene"},
        {"x.dcd/run", "x.ene"}, {"run", "run.ene"}};
    for (const auto& [dcd, ene] : names) EXPECT_EQ(Dcd::CompanionName(dcd), ene) << dcd;
}
