// Copy and paste of synthetic systems of 10^4 to 10^6 atoms (molecules of 100 bonded atoms)
// through the document archive, against a floor and a peer.
//
// - CopyPaste: CmdCopy of the whole document (nothing selected) into a memory archive, then
//   CmdPaste of it into an empty document. Cold: the first copy and paste after the system was
//   built; warm: repeated on the same source.
// - Store / Load: the archive alone (ChemDoc::Serialize storing, and loading into a new
//   document), reported as MB/s of archive bytes.
// - Floor: memcpy of the packed coordinates (3 doubles per atom), the bytes any copy must move.
// - Peer: RDKit's pickle of the same atoms and bonds (pickle and unpickle), the toolkit's own
//   compact form.
// Counters: archive bytes per atom and MB/s of archive.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "document/CmdClipboard.h"
#include "fixtures/Fixtures.h"
#include "platform/chemistry_services/MoleculePickle.h"
#include "platform/mfc/Archive.h"

using namespace Veltrane;
using namespace Veltrane_Commands;

namespace {

std::string StoreDocument(ChemDoc& doc)
{
    CMemFile file(1 << 20);
    {
        CArchive archive(&file, CArchive::store);
        doc.Serialize(archive);
    }
    return std::string(reinterpret_cast<const char*>(file.GetData()), size_t(file.GetLength()));
}

size_t CopyAndPaste(ChemDoc& source, ChemDoc& target)
{
    CMemFile file(1 << 20);
    size_t bytes = 0;
    {
        CArchive archive(&file, CArchive::store);
        CmdCopy::FormatMap formats{{CmdCopy::FormatDocument, &archive}};
        CmdCopy copy(&formats);
        copy.Do(&source);
    }
    bytes = size_t(file.GetLength());
    file.SeekToBegin();
    CArchive archive(&file, CArchive::load);
    CmdPaste paste(&archive);
    paste.Do(&target);
    return bytes;
}

void Report(benchmark::State& state, size_t bytes)
{
    state.counters["bytes/atom"] = double(bytes) / double(state.range(0));
    state.counters["MB/s"] = benchmark::Counter(double(bytes) * double(state.iterations()) / 1e6,
                                                benchmark::Counter::kIsRate);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_CopyPasteCold(benchmark::State& state)
{
    const int n = int(state.range(0));
    size_t bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto source = std::make_unique<ChemDoc>();
        Fixtures::AddSyntheticSystem(*source, n);
        auto target = std::make_unique<ChemDoc>();
        state.ResumeTiming();
        bytes = CopyAndPaste(*source, *target);
        state.PauseTiming();
        if (target->GetTreeRoot()->GetObjectCount(ClassTypes::Atom) != n) state.SkipWithError("wrong count");
        target.reset();
        source.reset();
        state.ResumeTiming();
    }
    Report(state, bytes);
}

void BM_CopyPasteWarm(benchmark::State& state)
{
    const int n = int(state.range(0));
    ChemDoc source;
    Fixtures::AddSyntheticSystem(source, n);
    size_t bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto target = std::make_unique<ChemDoc>();
        state.ResumeTiming();
        bytes = CopyAndPaste(source, *target);
        state.PauseTiming();
        target.reset();
        state.ResumeTiming();
    }
    Report(state, bytes);
}

void BM_ArchiveStore(benchmark::State& state)
{
    ChemDoc doc;
    Fixtures::AddSyntheticSystem(doc, int(state.range(0)));
    size_t bytes = 0;
    for (auto _ : state) bytes = StoreDocument(doc).size();
    Report(state, bytes);
}

void BM_ArchiveLoad(benchmark::State& state)
{
    ChemDoc doc;
    Fixtures::AddSyntheticSystem(doc, int(state.range(0)));
    std::string bytes = StoreDocument(doc);
    for (auto _ : state) {
        state.PauseTiming();
        auto target = std::make_unique<ChemDoc>();
        CMemFile file(reinterpret_cast<BYTE*>(bytes.data()), UINT(bytes.size()));
        CArchive archive(&file, CArchive::load);
        state.ResumeTiming();
        target->Serialize(archive);
        state.PauseTiming();
        target.reset();
        state.ResumeTiming();
    }
    Report(state, bytes.size());
}

void BM_FloorMemcpyCoordinates(benchmark::State& state)
{
    const size_t n = size_t(state.range(0));
    std::vector<double> from(3 * n, 1.5), to(3 * n);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * sizeof(double));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    Report(state, from.size() * sizeof(double));
}

void BM_PeerRDKitPickle(benchmark::State& state)
{
    ChemDoc doc;
    Fixtures::AddSyntheticSystem(doc, int(state.range(0)));
    const MoleculePickle molecule(doc.GetTreeRoot());
    size_t bytes = 0;
    for (auto _ : state) {
        const std::string pickle = molecule.Pickle();
        benchmark::DoNotOptimize(MoleculePickle::Unpickle(pickle));
        bytes = pickle.size();
    }
    Report(state, bytes);
}

} // namespace

BENCHMARK(BM_CopyPasteCold)->RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyPasteWarm)->RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArchiveStore)->RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArchiveLoad)->RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorMemcpyCoordinates)->RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeerRDKitPickle)->RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMillisecond);
