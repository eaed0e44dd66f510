// Writing molecules (MoleculeIO::ExportText: the toolkit copy of the document's atoms, bonds and
// residues, then the toolkit's writer) against the toolkit's own writer on the same, already
// built toolkit molecule (the floor): the ratio is the cost of reading the document. Inputs:
// ubiquitin (1UBQ, 660 atoms) and synthetic proteins of 10^4 and 10^5 atoms (copies of
// ubiquitin's protein atoms on a grid, 60 A apart), in PDB and SDF.
//
// Nothing is kept between calls, so every call costs the same; "first_ms" is the very first call
// (cold: nothing warmed up), the benchmark's own time the repeated one.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "fixtures/Fixtures.h"
#include "fixtures/ImportFixtures.h"
#include "platform/import_export/MoleculeIO.h"
#include "platform/import_export/detail/ToolkitBaseline.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/TreeRoot.h"

using namespace Veltrane;

namespace {

const std::string& Ubiquitin()
{
    static const std::string text = Fixtures::ReadFileText(Fixtures::DataPath("1ubq.pdb"));
    return text;
}

// ATOM records of ubiquitin, copied on a grid until `atoms` records are written.
std::string SyntheticPdb(int atoms)
{
    std::vector<std::string> protein;
    const std::string& source = Ubiquitin();
    for (size_t start = 0; start < source.size();) {
        size_t end = source.find('\n', start);
        if (end == std::string::npos) end = source.size();
        if (source.compare(start, 6, "ATOM  ") == 0) protein.push_back(source.substr(start, end - start));
        start = end + 1;
    }
    std::string text;
    char line[96];
    for (int written = 0, copy = 0; written < atoms; ++copy) {
        const double dx = (copy % 6) * 60.0, dy = ((copy / 6) % 6) * 60.0, dz = (copy / 36) * 60.0;
        const char chain = char('A' + copy % 26);
        for (const std::string& record : protein) {
            if (written == atoms) break;
            std::snprintf(line, sizeof(line), "ATOM  %5d %.4s %.3s %c%.4s    %8.3f%8.3f%8.3f%.26s\n",
                          written % 99999 + 1, record.c_str() + 12, record.c_str() + 17, chain, record.c_str() + 22,
                          std::stod(record.substr(30, 8)) + dx, std::stod(record.substr(38, 8)) + dy,
                          std::stod(record.substr(46, 8)) + dz, record.c_str() + 54);
            text += line;
            ++written;
        }
    }
    return text + "END\n";
}

// Argument 0: 1UBQ; otherwise a synthetic protein of that many atoms. Read once.
ChemDoc& Document(int atoms)
{
    static std::map<int, std::unique_ptr<ChemDoc>> docs;
    auto& doc = docs[atoms];
    if (!doc) {
        doc = std::make_unique<ChemDoc>();
        MoleculeIO reader;
        if (!reader.ImportText(doc->GetTreeRoot(), atoms == 0 ? Ubiquitin() : SyntheticPdb(atoms), "pdb", "bench",
                               nullptr))
            std::fprintf(stderr, "%s\n", reader.GetErrorMessage().GetString());
    }
    return *doc;
}

template <class Call> void Run(benchmark::State& state, Call call)
{
    const auto start = std::chrono::steady_clock::now();
    size_t bytes = call();
    state.counters["first_ms"] =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    for (auto _ : state) bytes = call();
    state.counters["MB"] = double(bytes) / 1e6;
}

void BM_Export(benchmark::State& state, const char* format)
{
    ChemDoc& doc = Document(int(state.range(0)));
    MoleculeIO writer;
    Run(state, [&] {
        std::string text;
        writer.ExportText(doc.GetTreeRoot(), format, "bench", text);
        benchmark::DoNotOptimize(text.data());
        return text.size();
    });
}

void BM_ToolkitWriterFloor(benchmark::State& state, const char* format)
{
    ChemDoc& doc = Document(int(state.range(0)));
    const ToolkitWriterBaseline baseline(doc.GetTreeRoot(), format);
    Run(state, [&] {
        const std::string text = baseline.Write();
        benchmark::DoNotOptimize(text.data());
        return text.size();
    });
}

} // namespace

BENCHMARK_CAPTURE(BM_Export, pdb, "pdb")->Arg(0)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ToolkitWriterFloor, pdb, "pdb")->Arg(0)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Export, sdf, "sdf")->Arg(0)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ToolkitWriterFloor, sdf, "sdf")->Arg(0)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
