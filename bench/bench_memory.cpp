// Heap bytes per atom (its bonds, containers and the root's indexes included) of a document that
// holds a synthetic system of carbon chains, and of one read from PDB text (copies of ubiquitin's
// protein atoms). The counter "bytes_per_atom" is the heap in use after the build minus before,
// over the number of atoms; "nodes_per_atom" counts every tree node.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <memory>
#include <string>
#include <vector>

#include "fixtures/Fixtures.h"
#include "fixtures/ImportFixtures.h"
#include "platform/import_export/MoleculeIO.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/TreeRoot.h"

using namespace Veltrane;

namespace {

size_t HeapInUse()
{
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

// ATOM records of ubiquitin copied on a grid 60 A apart until `atoms` records are written.
std::string UbiquitinCopies(int atoms)
{
    const std::string source = Fixtures::ReadFileText(Fixtures::DataPath("1ubq.pdb"));
    std::vector<std::string> protein;
    for (size_t start = 0; start < source.size();) {
        size_t end = source.find('\n', start);
        if (end == std::string::npos) end = source.size();
        if (source.compare(start, 6, "ATOM  ") == 0) protein.push_back(source.substr(start, end - start));
        start = end + 1;
    }
    std::string text;
    char line[96];
    for (int written = 0, copy = 0; written < atoms; ++copy)
        for (const std::string& r : protein) {
            if (written == atoms) break;
            const double d[3] = {(copy % 6) * 60.0, ((copy / 6) % 6) * 60.0, (copy / 36) * 60.0};
            std::snprintf(line, sizeof(line), "ATOM  %5d %.4s %.3s %c%.4s    %8.3f%8.3f%8.3f%.26s\n", written % 99999 + 1,
                          r.c_str() + 12, r.c_str() + 17, char('A' + copy % 26), r.c_str() + 22,
                          std::stod(r.substr(30, 8)) + d[0], std::stod(r.substr(38, 8)) + d[1],
                          std::stod(r.substr(46, 8)) + d[2], r.c_str() + 54);
            text += line;
            ++written;
        }
    return text + "END\n";
}

void Report(benchmark::State& state, const ChemDoc& doc, size_t bytes)
{
    const TreeRoot* root = doc.GetTreeRoot();
    const int atoms = root->GetObjectCount(ClassTypes::Atom);
    state.counters["atoms"] = atoms;
    state.counters["bytes_per_atom"] = atoms ? double(bytes) / atoms : 0.0;
    state.counters["nodes_per_atom"] = atoms ? double(root->GetObjectCount(0)) / atoms : 0.0;
}

void BM_BytesPerAtomSynthetic(benchmark::State& state)
{
    for (auto _ : state) {
        malloc_trim(0);
        const size_t before = HeapInUse();
        auto doc = std::make_unique<ChemDoc>();
        Fixtures::AddSyntheticSystem(*doc, int(state.range(0)));
        const size_t bytes = HeapInUse() - before;
        Report(state, *doc, bytes);
    }
}

void BM_BytesPerAtomPdb(benchmark::State& state)
{
    const std::string text = UbiquitinCopies(int(state.range(0)));
    MoleculeIO reader;
    for (auto _ : state) {
        malloc_trim(0);
        const size_t before = HeapInUse();
        auto doc = std::make_unique<ChemDoc>();
        if (!reader.ImportText(doc->GetTreeRoot(), text, "pdb", "bench.pdb", nullptr))
            state.SkipWithError(reader.GetErrorMessage().GetString());
        const size_t bytes = HeapInUse() - before;
        Report(state, *doc, bytes);
    }
}

} // namespace

BENCHMARK(BM_BytesPerAtomSynthetic)->Arg(100000)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BytesPerAtomPdb)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
