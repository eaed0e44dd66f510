// Reading DCD trajectories: the record reader on a file of 10^5 atoms x 100 frames (120 MB,
// from the page cache) against the floor of reading the same bytes with one fread into a
// buffer; and the whole import (conformations created) for 10^4 and 10^5 atoms and 25 to 100
// frames, reporting the time per frame and the bytes held per stored coordinate (the floor
// is 12: three floats per atom).
//
// "first_ms" is the first call of each benchmark (cold: the file was just written, the
// document just built); the iterations after it are warm.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "conformations/CmdCreateDCDConformations.h"
#include "conformations/detail/DcdReader.h"
#include "fixtures/Fixtures.h"
#include "platform/model/conformations/Conformation.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/model/molecules/Molecule.h"

using namespace Veltrane;
namespace Dcd = Veltrane_Commands::detail::Dcd;

namespace {

void Record(std::FILE* f, const void* data, int32_t bytes)
{
    std::fwrite(&bytes, 4, 1, f);
    std::fwrite(data, 1, size_t(bytes), f);
    std::fwrite(&bytes, 4, 1, f);
}

// A little-endian trajectory of `atoms` atoms and `frames` frames, written once per shape.
const std::string& TrajectoryFile(int atoms, int frames)
{
    static std::map<std::pair<int, int>, std::string> files;
    std::string& path = files[{atoms, frames}];
    if (!path.empty()) return path;
    static const bool cleanup = std::atexit([] {
        for (const auto& entry : files) std::remove(entry.second.c_str());
    }) == 0;
    (void)cleanup;
    path = "/tmp/veltrane-bench-" + std::to_string(::getpid()) + "-" + std::to_string(atoms) + "x" +
           std::to_string(frames) + ".dcd";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    char header[84] = "CORD";
    const int32_t words[20] = {frames, 0, 1, frames, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 24};
    std::memcpy(header + 4, words, 80);
    Record(f, header, 84);
    char titles[164] = {};
    std::snprintf(titles + 4, 80, "benchmark trajectory");
    Record(f, titles, 164);
    Record(f, &atoms, 4);
    std::vector<float> block(static_cast<size_t>(atoms));
    for (int k = 0; k < frames; ++k)
        for (int axis = 0; axis < 3; ++axis) {
            for (int i = 0; i < atoms; ++i) block[size_t(i)] = float(i % 1000) * 0.1f + float(k) * 0.01f + float(axis);
            Record(f, block.data(), atoms * 4);
        }
    std::fclose(f);
    return path;
}

long FileSize(const std::string& path)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    return long(in.tellg());
}

template <class Fn>
void TimeFirst(benchmark::State& state, Fn fn)
{
    const auto start = std::chrono::steady_clock::now();
    fn();
    state.counters["first_ms"] = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void BM_DcdReadFloor(benchmark::State& state)
{
    const std::string& path = TrajectoryFile(100000, 100);
    const long size = FileSize(path);
    std::vector<char> buffer(static_cast<size_t>(size));
    auto read = [&] {
        std::FILE* f = std::fopen(path.c_str(), "rb");
        benchmark::DoNotOptimize(std::fread(buffer.data(), 1, buffer.size(), f));
        std::fclose(f);
        benchmark::ClobberMemory();
    };
    TimeFirst(state, read);
    for (auto _ : state) read();
    state.SetBytesProcessed(int64_t(state.iterations()) * size);
}
BENCHMARK(BM_DcdReadFloor)->Unit(benchmark::kMillisecond);

// The same read into fresh memory, one block per frame and axis as the reader keeps them: the
// floor of a read whose result stays in memory (the pages are new each time).
void BM_DcdReadFloorFreshMemory(benchmark::State& state)
{
    const std::string& path = TrajectoryFile(100000, 100);
    const long size = FileSize(path);
    auto read = [&] {
        std::FILE* f = std::fopen(path.c_str(), "rb");
        std::vector<std::unique_ptr<char[]>> blocks;
        const size_t block = 400008;
        for (long done = 0; done < size; done += long(block)) {
            blocks.emplace_back(new char[block]);
            benchmark::DoNotOptimize(std::fread(blocks.back().get(), 1, block, f));
        }
        std::fclose(f);
        benchmark::ClobberMemory();
    };
    TimeFirst(state, read);
    for (auto _ : state) read();
    state.SetBytesProcessed(int64_t(state.iterations()) * size);
}
BENCHMARK(BM_DcdReadFloorFreshMemory)->Unit(benchmark::kMillisecond);

void BM_DcdRead(benchmark::State& state)
{
    const std::string& path = TrajectoryFile(100000, 100);
    const long size = FileSize(path);
    auto read = [&] {
        std::ifstream in(path, std::ios::binary);
        Dcd::Trajectory t;
        std::string error;
        if (!Dcd::ReadTrajectory(in, uint64_t(size), path, 100000, t, error, nullptr, nullptr)) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(t.frames.data());
    };
    TimeFirst(state, read);
    for (auto _ : state) read();
    state.SetBytesProcessed(int64_t(state.iterations()) * size);
}
BENCHMARK(BM_DcdRead)->Unit(benchmark::kMillisecond);

// The import into a document holding one molecule of `atoms` atoms; the conformations of each
// run are removed (untimed) before the next.
void BM_TrajectoryImport(benchmark::State& state)
{
    const int atoms = int(state.range(0)), frames = int(state.range(1));
    const std::string& path = TrajectoryFile(atoms, frames);
    ChemDoc doc;
    Fixtures::AddSyntheticSystem(doc, atoms, atoms);
    Molecule* molecule = nullptr;
    for (Molecule* m : Descendants<Molecule>(doc.GetTreeRoot())) molecule = m;
    size_t coordinateBytes = 0;
    auto import = [&] {
        Veltrane_Commands::CmdCreateDCDConformations command(CString(path.c_str()), false, {});
        if (!command.Do(&doc)) state.SkipWithError(command.GetErrorMessage().GetString());
    };
    auto clear = [&] {
        std::vector<TreeNode*> made;
        coordinateBytes = 0;
        for (Conformation* c : Descendants<Conformation>(molecule)) {
            coordinateBytes += c->GetCoordinateBytes();
            made.push_back(c);
        }
        TreeNode::DeleteSubtrees(made);
    };
    static const bool quiet = std::freopen("/dev/null", "w", stderr) != nullptr;   // the header summary
    (void)quiet;
    TimeFirst(state, import);
    clear();
    for (auto _ : state) {
        import();
        state.PauseTiming();
        clear();
        state.ResumeTiming();
    }
    state.counters["frames"] = frames;
    state.counters["us_per_frame"] =
        benchmark::Counter(double(frames) * 1e-6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["bytes_per_coordinate"] = double(coordinateBytes) / (double(atoms) * frames);
    state.SetBytesProcessed(int64_t(state.iterations()) * FileSize(path));
}
BENCHMARK(BM_TrajectoryImport)
    ->Args({10000, 100})
    ->Args({100000, 25})
    ->Args({100000, 50})
    ->Args({100000, 100})
    ->Unit(benchmark::kMillisecond);

} // namespace
