// Trajectory import: DCD frames become conformations of the only molecule; the header and the
// energy table become properties. References: a DCD written and read back by MDAnalysis
// (tests/data/make_water_traj.py) and files made by the test writer from the layout alone.
#include <gtest/gtest.h>

#include <boost/make_shared.hpp>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <fstream>
#include <sstream>

#include "conformations/CmdCreateDCDConformations.h"
#include "fixtures/Fixtures.h"
#include "fixtures/ImportFixtures.h"
#include "platform/model/conformations/Conformation.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/model/molecules/Molecule.h"
#include "tests/conformations/TrajectoryTestSupport.h"

using namespace Veltrane;
using Veltrane_Commands::CmdCreateDCDConformations;

namespace {

// Lists the conformations in tree order. The tests rely on this order matching the file: on a
// molecule that had none before, index k is frame k.
std::vector<Conformation*> ConformationsOf(const Molecule* m)
{
    std::vector<Conformation*> out;
    for (Conformation* c : Descendants<Conformation>(m)) out.push_back(c);
    return out;
}

// Runs the command the way a caller would: the suitability check, then the document's
// ApplyCommand. The message is copied out before the command goes out of scope, and an empty
// monitor pointer means an import without progress reports.
bool Import(ChemDoc& doc, const std::string& path, bool energies = false,
            boost::shared_ptr<Common::IProgressMonitor> monitor = {}, CString* error = nullptr)
{
    CmdCreateDCDConformations command(CString(path.c_str()), energies, monitor);
    EXPECT_TRUE(command.IsSuitable(&doc));
    const bool ok = doc.ApplyCommand(command);
    if (error) *error = command.GetErrorMessage();
    return ok;
}

// Everything a failed import must leave alone: the tree, the properties and the layouts.
std::string State(const ChemDoc& doc)
{
    std::ostringstream out;
    out << Fixtures::DescribeDocument(doc) << "pages=" << doc.GetTableLayout().GetNumPages() << "\n";
    // Properties enter as a count per node, so one left behind by a failed import changes the
    // text.
    for (const Object* o : Descendants<TreeNode>(doc.GetTreeRoot())) out << o->GetProperties().size() << ",";
    return out.str();
}

long LongProperty(const Object* o, const char* name)
{
    // Starts from a number that no test expects, so a property that is not set cannot pass for a
    // real value.
    long v = -12345;
    EXPECT_TRUE(o->GetProperty(name, v)) << name;
    return v;
}

} // namespace

TEST(TrajectoryImport, MdanalysisFileGivesItsFramesAndHeader)
{
    ChemDoc doc;
    Molecule* water = Fixtures::AddWater(doc);
    ASSERT_TRUE(Import(doc, Fixtures::DataPath("water_traj.dcd")));
    const std::vector<Conformation*> frames = ConformationsOf(water);
    // The loops below index this vector by frame number, so a wrong count has to end the test
    // here.
    ASSERT_EQ(frames.size(), 4u);

    std::ifstream reference(Fixtures::DataPath("water_traj.reference.txt"));
    std::string word;
    int checked = 0;
    std::vector<double> lastCell;
    // The reference has two kinds of line, told apart by their first word: "cell" with a frame
    // number and six values, or a frame number followed by atom, x, y and z. Each cell line
    // overwrites lastCell, so the last one in the file remains.
    while (reference >> word) {
        if (word == "cell") {
            int frame;
            lastCell.assign(6, 0);
            reference >> frame >> lastCell[0] >> lastCell[1] >> lastCell[2] >> lastCell[3] >> lastCell[4] >> lastCell[5];
            continue;
        }
        const int frame = std::stoi(word);
        int atom;
        double x, y, z;
        reference >> atom >> x >> y >> z;
        const Geometry::Point3d p = frames[size_t(frame)]->GetPosition(atom);
        // DCD stores coordinates as 32-bit reals. Rounding both sides to float allows an exact
        // comparison with the decimal text.
        EXPECT_EQ(float(p.x), float(x));
        EXPECT_EQ(float(p.y), float(y));
        EXPECT_EQ(float(p.z), float(z));
        ++checked;
    }
    // 4 frames of 3 atoms. Without this count a missing or empty reference file would skip the
    // loop and the test would pass.
    EXPECT_EQ(checked, 12);
    for (size_t k = 0; k < frames.size(); ++k) EXPECT_EQ(frames[k]->GetID(), int(k) + 1);

    // Applying a conformation moves the atoms to exactly its frame.
    frames[2]->MakeActive();
    EXPECT_TRUE(frames[2]->IsActive());
    EXPECT_FALSE(frames[0]->IsActive());
    int i = 0;
    // Positions in a conformation are numbered in the order in which this iterator meets the
    // atoms, so i must advance once per atom.
    for (Atom* atom : Descendants<Atom>(water)) {
        const Geometry::Point3d p = frames[2]->GetPosition(i++);
        EXPECT_EQ(atom->GetXYZ(), p);
    }

    CString title;
    ASSERT_TRUE(water->GetProperty("trajTitle1", title));
    EXPECT_EQ(std::string(title), "water trajectory for the tests");
    EXPECT_EQ(LongProperty(water, "trajNFILE"), 4);
    EXPECT_EQ(LongProperty(water, "trajNSAVC"), 1);
    EXPECT_EQ(LongProperty(water, "trajNSTEP"), 4);
    EXPECT_EQ(LongProperty(water, "trajPBC"), 1);
    EXPECT_EQ(LongProperty(water, "trajVERSION"), 24);
    // The time step is kept as the bit pattern of the single real MDAnalysis wrote:
    // 0.5 ps in its time unit of 1/20.455 ps.
    float delta;
    const long bits = LongProperty(water, "trajDELTA");
    // The property is a long, which can be wider than 32 bits. Narrowing it first gives memcpy
    // exactly the four bytes of the float.
    const int32_t word32 = int32_t(bits);
    std::memcpy(&delta, &word32, 4);
    EXPECT_NEAR(delta, 0.5 * 20.45482706, 1e-3);
    // The cell record of the last frame: a, b and c stand at 0, 2 and 5 of the record.
    ASSERT_EQ(lastCell.size(), 6u);
    double a = 0, b = 0, c = 0;
    ASSERT_TRUE(water->GetProperty("trajXTLABC0", a));
    ASSERT_TRUE(water->GetProperty("trajXTLABC2", b));
    ASSERT_TRUE(water->GetProperty("trajXTLABC5", c));
    // lastCell holds a, b and c side by side at 0, 1 and 2, unlike the file's record, so the two
    // sides use different indexes.
    EXPECT_EQ(a, lastCell[0]);
    EXPECT_EQ(b, lastCell[1]);
    EXPECT_EQ(c, lastCell[2]);
}

TEST(TrajectoryImport, BothByteOrdersGiveTheSameFrames)
{
    DcdTest::Folder folder;
    std::vector<std::vector<Geometry::Point3d>> read[2];
    for (int big = 0; big < 2; ++big) {
        ChemDoc doc;
        Molecule* m = Fixtures::AddWater(doc);
        // The loop index doubles as the bigEndian argument; the final true adds a cell record to
        // each frame.
        const std::string path = folder.Write("t" + std::to_string(big) + ".dcd", DcdTest::Trajectory(3, 3, big, true).Data());
        ASSERT_TRUE(Import(doc, path)) << big;
        for (Conformation* c : ConformationsOf(m)) {
            read[big].emplace_back();
            for (int i = 0; i < c->GetNumPositions(); ++i) read[big].back().push_back(c->GetPosition(i));
        }
        double cell0 = 0;
        ASSERT_TRUE(m->GetProperty("trajXTLABC0", cell0));
        // The writer's first cell value is 10 + k, so 12 belongs to the last frame, k = 2: later
        // cells replace earlier ones.
        EXPECT_EQ(cell0, 12.0);
    }
    ASSERT_EQ(read[0].size(), 3u);
    EXPECT_EQ(read[0], read[1]);
    // Equal results could still be wrong in the same way, so the frames are also compared with the
    // written values. These are multiples of 0.25 and exact in a float: frame 2, atom 1, y is 20 +
    // 1 + 0.25 - 3.5 = 17.75.
    for (int k = 0; k < 3; ++k)
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(read[0][size_t(k)][size_t(i)],
                      Geometry::Point3d(DcdTest::Value(k, i, 0), DcdTest::Value(k, i, 1), DcdTest::Value(k, i, 2)));
}

TEST(TrajectoryImport, FixedAtomsKeepTheFirstFrame)
{
    // 10 atoms, 3 fixed; free atoms 1, 2, 4, 5, 6, 8, 9 (1-based), listed out of order.
    ChemDoc doc;
    Fixtures::AddSyntheticSystem(doc, 10, 100);
    Molecule* m = nullptr;
    for (Molecule* each : Descendants<Molecule>(doc.GetTreeRoot())) m = each;
    DcdTest::Writer w;
    DcdTest::Writer::Header h;
    h.frames = 3;
    h.steps = 3;
    // This must agree with the free-atom list below: 10 atoms less 3 fixed leaves the 7 indices
    // written there.
    h.fixed = 3;
    w.WriteHeader(h);
    w.WriteTitles("fixed", "");
    w.WriteAtomCount(10);
    w.WriteFreeAtoms({9, 1, 2, 4, 5, 6, 8});
    // The first frame holds all 10 atoms and so supplies the fixed ones; the later blocks hold 7
    // values each.
    w.WriteFrame(DcdTest::Block(0, 10, 0), DcdTest::Block(0, 10, 1), DcdTest::Block(0, 10, 2));
    for (int k = 1; k < 3; ++k) w.WriteFrame(DcdTest::Block(k, 7, 0), DcdTest::Block(k, 7, 1), DcdTest::Block(k, 7, 2));
    DcdTest::Folder folder;
    ASSERT_TRUE(Import(doc, folder.Write("fixed.dcd", w.Data())));
    const std::vector<Conformation*> frames = ConformationsOf(m);
    ASSERT_EQ(frames.size(), 3u);
    // The free atoms again, 0-based and ascending. Value j of a later block belongs to the j-th
    // free atom in this order, not in the file's: the first x of frame 1, 10 - 3.5 = 6.5, goes to
    // atom 0 although the list starts with 9.
    const int freeAtoms[7] = {0, 1, 3, 4, 5, 7, 8};
    for (int k = 1; k < 3; ++k) {
        for (int j = 0; j < 7; ++j)
            EXPECT_EQ(frames[size_t(k)]->GetPosition(freeAtoms[j]).x, DcdTest::Value(k, j, 0)) << k << " " << j;
        // Atoms 3, 7 and 10 in the file's 1-based count are missing from the list, so every later
        // frame repeats their first position.
        for (int fixed : {2, 6, 9}) EXPECT_EQ(frames[size_t(k)]->GetPosition(fixed), frames[0]->GetPosition(fixed));
    }
    EXPECT_EQ(frames[0]->GetPosition(9).z, DcdTest::Value(0, 9, 2));
}

TEST(TrajectoryImport, FramesRunToTheEndOfTheFileAndIdsFollowExistingOnes)
{
    ChemDoc doc;
    Molecule* m = Fixtures::AddWater(doc);
    // Two conformations that exist before the import; the 12 new ones must come after them and
    // continue their numbering at 3.
    new Conformation(m, true);
    new Conformation(m, true);
    DcdTest::Writer w = DcdTest::Trajectory(3, 12);
    // The header says 10 frames (10 steps); all 12 are read, the progress total stays 10.
    int32_t ten = 10;
    // Byte 8 is the frame count, after the 4-byte marker and CORD, and byte 20 the step count
    // three words later. Both change together, because a header whose counts disagree is rejected.
    std::memcpy(&w.Data()[8], &ten, 4);
    std::memcpy(&w.Data()[20], &ten, 4);
    DcdTest::Folder folder;
    auto monitor = boost::make_shared<Common::RecordingProgressMonitor>();
    ASSERT_TRUE(Import(doc, folder.Write("t.dcd", w.Data()), false, monitor));
    const std::vector<Conformation*> frames = ConformationsOf(m);
    ASSERT_EQ(frames.size(), 14u);
    EXPECT_EQ(frames[2]->GetID(), 3);
    EXPECT_EQ(frames[13]->GetID(), 14);
    EXPECT_EQ(monitor->startCount, 1);
    ASSERT_EQ(monitor->tasks.size(), 1u);
    EXPECT_EQ(monitor->tasks[0], L"Load Animation");
    EXPECT_EQ(monitor->progressCount, 12);
    EXPECT_EQ(monitor->lastDone, 12);
    // The total comes from the header and the count from the frames really read, so the progress
    // may run past its total.
    EXPECT_EQ(monitor->lastTotal, 10);
    // The monitor's closing status tells the outcomes apart in these tests: 5 for success, 4 for a
    // cancelled import and 6 for a failed one.
    EXPECT_EQ(monitor->finishStatus, 5);
    // With a monitor the last frame is the active one and the atoms stand at it.
    EXPECT_TRUE(frames[13]->IsActive());
    EXPECT_EQ(Fixtures::AtomsOf(m)[1]->GetXYZ(), frames[13]->GetPosition(1));
}

TEST(TrajectoryImport, HeaderWithoutFramesSetsTheHeaderOnly)
{
    ChemDoc doc;
    Molecule* m = Fixtures::AddWater(doc);
    const Geometry::Point3d before = Fixtures::AtomsOf(m)[0]->GetXYZ();
    DcdTest::Folder folder;
    auto monitor = boost::make_shared<Common::RecordingProgressMonitor>();
    // A file that ends after the atom count is valid as long as its header also says 0 frames; the
    // import succeeds and sets the header properties.
    ASSERT_TRUE(Import(doc, folder.Write("empty.dcd", DcdTest::Trajectory(3, 0).Data()), false, monitor));
    EXPECT_TRUE(ConformationsOf(m).empty());
    EXPECT_EQ(LongProperty(m, "trajNFILE"), 0);
    EXPECT_EQ(monitor->finishStatus, 5);
    // A monitor makes the import activate the last frame. Here there is none, so the atoms must
    // stay where they were.
    EXPECT_EQ(Fixtures::AtomsOf(m)[0]->GetXYZ(), before);
}

TEST(TrajectoryImport, CancelLeavesTheDocumentAsItWas)
{
    ChemDoc doc;
    Fixtures::AddWater(doc);
    DcdTest::Folder folder;
    const std::string path = folder.Write("t.dcd", DcdTest::Trajectory(3, 5).Data());
    const std::string before = State(doc);

    // A monitor that cancels once two frames were reported.
    struct Cancelling : Common::RecordingProgressMonitor {
        bool IsCancelled() override { return progressCount >= 2; }
    };
    auto monitor = boost::make_shared<Cancelling>();
    CmdCreateDCDConformations command(CString(path.c_str()), false, monitor);
    // Do is called directly, since cancelling leaves it as an exception and not as a false result
    // with a message.
    EXPECT_THROW(command.Do(&doc), Common::CancellationException);
    EXPECT_EQ(monitor->finishStatus, 4);
    // Two of the five frames had been reported by then, yet no conformation or property may
    // remain.
    EXPECT_EQ(State(doc), before);
}

// ---------------------------------------------------------------- bad input

namespace {

// One damaged input and what the import must say about it. A null ene also switches the reading of
// energies off, so the DCD cases never look for a table.
struct BadCase {
    const char* name;
    std::function<std::string()> dcd;   // the file's bytes
    const char* message;                // a part of the message
    const char* ene = nullptr;          // the companion table, when energies are read
};

// Overwrites four bytes in the machine's order. The data comes by value, so the shared good file
// stays intact and calls can be nested to change two words. The caller keeps at + 4 within the
// data.
std::string Patched(std::string data, size_t at, int32_t value)
{
    std::memcpy(&data[at], &value, 4);
    return data;
}

// Offsets in a little-endian file made by DcdTest::Trajectory(3, n) without a cell.
constexpr size_t kControl0 = 8, kControl3 = 20;
constexpr size_t kAtomRecord = 92 + 172;   // header record (92 bytes), title record (172)
// The atom-count record takes 4 + 4 + 4 bytes, so the first x block opens at 264 + 12 = 276. Its
// values start 4 bytes further on and its closing marker stands at +16.
constexpr size_t kFirstFrame = kAtomRecord + 12;

} // namespace

TEST(TrajectoryImport, BadInputLeavesTheDocumentAsItWasWithAMessage)
{
    using DcdTest::Trajectory;
    // Each block takes 4 + 12 + 4 = 20 bytes and each frame 60, so the file is 276 + 120 = 396
    // bytes long. Cutting 25 bytes ends it at 371, inside the last y block (356 to 376); cutting
    // 50 ends it at 346, inside the x block before it.
    const std::string good = Trajectory(3, 2).Data();
    float nan = std::numeric_limits<float>::quiet_NaN();
    int32_t nanBits;
    // Patched writes integers, so the NaN travels as its bit pattern.
    std::memcpy(&nanBits, &nan, 4);
    // The fixed-atom count is control word 8, at byte 4 + 4 + 32 = 40. The import works with the
    // difference: 3 atoms less 3 fixed leaves none to move, and 3 less -1 gives the 4 moving atoms
    // named in the message.
    const BadCase cases[] = {
        {"empty file", [] { return std::string(); }, "Failed to read header information from"},
        {"cut inside the header", [&] { return good.substr(0, 50); }, "Failed to read header information from"},
        {"cut inside the titles", [&] { return good.substr(0, 150); }, "Failed to read title from"},
        {"cut inside frame 2's y block", [&] { return good.substr(0, good.size() - 25); }, "Failed to read Y coordinates"},
        {"cut inside frame 2's x block", [&] { return good.substr(0, good.size() - 50); }, "Failed to read X coordinates"},
        {"three stray bytes after the last frame", [&] { return good + "abc"; }, "Failed to read X coordinates"},
        {"fewer frames than the header says",
         [&] { return Patched(Patched(good, kControl0, 3), kControl3, 3); }, "holds 2 frames; its header says 3"},
        {"a frame count of 2^31 (read as the smallest integer)",
         [&] { return Patched(Patched(good, kControl0, INT32_MIN), kControl3, INT32_MIN); }, "Incorrect number of frames"},
        {"a frame count of 2^31 - 1", [&] { return Patched(Patched(good, kControl0, INT32_MAX), kControl3, INT32_MAX); },
         "its header says 2147483647"},
        {"control words that do not agree", [&] { return Patched(good, kControl3, 7); }, "Failed header control condition"},
        {"save interval of 0", [&] { return Patched(good, 16, 0); }, "Incorrect DCD header"},
        {"no CORD", [&] { std::string d = good; d[4] = 'X'; return d; }, "Wrong header format XORD; expected CORD"},
        {"a negative atom count",
         [&] { return Patched(good, kAtomRecord + 4, -3); }, "Read negative number of atoms -3"},
        {"a huge atom count", [&] { return Patched(good, kAtomRecord + 4, INT32_MAX); },
         "Number of atoms in molecule (3) was different from number of atoms in DCD (2147483647)"},
        {"an atom count that differs from the molecule's", [] { return Trajectory(4, 1).Data(); },
         "Number of atoms in molecule (3) was different from number of atoms in DCD (4)"},
        {"a leading marker that disagrees with the block", [&] { return Patched(good, kFirstFrame, 8); },
         "Failed to read X coordinates"},
        {"a closing marker that disagrees with the leading one", [&] { return Patched(good, kFirstFrame + 16, 13); },
         "Failed to read X coordinates"},
        {"a negative record length", [&] { return Patched(good, kAtomRecord, -4); }, "Failed to read number of atoms"},
        {"a NaN coordinate", [&] { return Patched(good, kFirstFrame + 8, nanBits); }, "not finite or beyond 1e6 in frame 1"},
        {"a coordinate beyond 1e6", [&] { float big = 2e6f; int32_t b; std::memcpy(&b, &big, 4);
                                          // The last four bytes are the closing marker, so size -
                                          // 8 is the last z value of frame 2.
                                          return Patched(good, good.size() - 8, b); },
         "not finite or beyond 1e6 in frame 2"},
        {"more fixed atoms than atoms", [&] { return Patched(good, 4 + 4 + 8 * 4, 3); }, "Invalid moving-atom data"},
        {"negative fixed-atom count", [&] { return Patched(good, 4 + 4 + 8 * 4, -1); },
         "Moving atoms (4) was greater than number of atoms (3)"},
        {"an ENE file with fewer rows than frames", [&] { return good; }, "has 1 energy rows for 2 frames",
         "title\nSTEP TOTE\n1 -5.0\n"},
        {"an ENE row with more values than titles", [&] { return good; }, "line 3 holds more values than its 2 titles",
         "title\nSTEP TOTE\n1 -5.0 7.5\n2 -6.0\n"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own document and folder, so nothing left by one can influence the
        // next.
        ChemDoc doc;
        Fixtures::AddWater(doc);
        DcdTest::Folder folder;
        const std::string path = folder.Write("bad.dcd", c.dcd());
        // The import finds the table by name alone, so it must sit beside bad.dcd with the ending
        // swapped.
        if (c.ene) folder.Write("bad.ene", c.ene);
        const std::string before = State(doc);
        auto monitor = boost::make_shared<Common::RecordingProgressMonitor>();
        CString error;
        EXPECT_FALSE(Import(doc, path, c.ene != nullptr, monitor, &error));
        EXPECT_NE(std::string(error).find(c.message), std::string::npos) << std::string(error);
        EXPECT_EQ(State(doc), before);
        // A failure may come before any progress was started. Once started, it has to be closed as
        // failed.
        if (monitor->startCount) {
            EXPECT_EQ(monitor->finishStatus, 6);
        }
    }
}

TEST(TrajectoryImport, UnreadableTargetsFailBeforeReading)
{
    ChemDoc doc;
    Fixtures::AddWater(doc);
    CString error;
    EXPECT_FALSE(Import(doc, "/no/such/file.dcd", false, {}, &error));
    EXPECT_EQ(std::string(error), "Failed to open DCD file /no/such/file.dcd");
    // This path opens but is no ordinary file and would deliver zeros without end, so it must be
    // refused before reading.
    EXPECT_FALSE(Import(doc, "/dev/zero", false, {}, &error));
    EXPECT_EQ(std::string(error), "Failed to open DCD file /dev/zero");

    // A second molecule makes the target ambiguous. Do has to refuse it by itself, even when the
    // caller ignores IsSuitable.
    Fixtures::AddWater(doc);
    CmdCreateDCDConformations two("x.dcd", false, {});
    EXPECT_FALSE(two.IsSuitable(&doc));
    EXPECT_FALSE(two.Do(&doc));
    EXPECT_EQ(std::string(two.GetErrorMessage()), "There must be exactly one molecule under the TreeRoot.");
    // A document without a root gets a message of its own, different from the one for a wrong
    // number of molecules.
    ChemDoc rootless{ChemDoc::NoRoot()};
    EXPECT_FALSE(two.Do(&rootless));
    EXPECT_EQ(std::string(two.GetErrorMessage()), "Failed to read molecule.");
}

// ---------------------------------------------------------------- energies

TEST(TrajectoryImport, EnergiesBecomePropertiesAndColumns)
{
    ChemDoc doc;
    Molecule* m = Fixtures::AddWater(doc);
    DcdTest::Folder folder;
    const std::string path = folder.Write("run.dcd", DcdTest::Trajectory(3, 3).Data());
    // The rows pair with the frames in order. The values cover the three ways of storing one:
    // whole numbers, reals, and text for 0.000 and n/a.
    folder.Write("run.ene", "energies of the run\nSTEP TOTE TEMP\n100 0.000 300.5\n200 -12.5 n/a\n300 -13.25 301\n");
    ASSERT_TRUE(Import(doc, path, true));
    const std::vector<Conformation*> frames = ConformationsOf(m);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(LongProperty(frames[0], "Step"), 100);
    EXPECT_EQ(LongProperty(frames[2], "Step"), 300);
    CString text;
    ASSERT_TRUE(frames[0]->GetProperty("Total Energy", text));   // 0.0 stays text as written
    EXPECT_EQ(std::string(text), "0.000");
    double value = 0;
    ASSERT_TRUE(frames[1]->GetProperty("Total Energy", value));
    EXPECT_EQ(value, -12.5);
    ASSERT_TRUE(frames[1]->GetProperty("Temperature", text));
    // An entry that is no number stays as text and does not cost the frame its other energies.
    EXPECT_EQ(std::string(text), "n/a");
    ASSERT_TRUE(frames[0]->GetProperty("Temperature", value));
    EXPECT_EQ(value, double(300.5f));

    const PageLayout* layout = doc.GetPageLayout("Conformation", false);
    ASSERT_NE(layout, nullptr);
    // Each title also needs a column in the layout for conformations; a negative index would mean
    // that it was not found.
    for (const char* title : {"Step", "Total Energy", "Temperature"}) EXPECT_GE(layout->FindColumn(title), 0) << title;
}

TEST(TrajectoryImport, MissingEnergyFileLoadsWithoutEnergies)
{
    ChemDoc doc;
    Molecule* m = Fixtures::AddWater(doc);
    DcdTest::Folder folder;
    // Energies are asked for, but no run.ene lies beside the file. That is no error: the frames
    // load without properties and no layout for them appears.
    ASSERT_TRUE(Import(doc, folder.Write("run.dcd", DcdTest::Trajectory(3, 2).Data()), true));
    const std::vector<Conformation*> frames = ConformationsOf(m);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_TRUE(frames[0]->GetProperties().empty());
    EXPECT_EQ(doc.GetPageLayout("Conformation", false), nullptr);
}

TEST(TrajectoryImport, CopiesShareTheMonitorAndKeepTheParameters)
{
    auto monitor = boost::make_shared<Common::RecordingProgressMonitor>();
    CmdCreateDCDConformations command("a.dcd", true, monitor);
    // Copy hands over a new object that the caller must delete, hence the unique_ptr.
    std::unique_ptr<Command> copy(command.Copy());
    auto* c = static_cast<CmdCreateDCDConformations*>(copy.get());
    EXPECT_EQ(std::string(c->GetFileName()), "a.dcd");
    EXPECT_TRUE(c->GetLoadEnergies());
    EXPECT_EQ(c->GetName(), CString("Add Trajectory Animation"));
    EXPECT_EQ(c->GetUpdateHint(), Command::HintAll);
    // The three owners are this test's pointer, the command and its copy, so both commands report
    // to the same monitor.
    EXPECT_EQ(monitor.use_count(), 3);
}
