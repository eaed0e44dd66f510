// Reading PDB text into a document (parse plus building molecules, chains, residues, atoms
// and bonds), against gemmi's own read of the same text, which builds no document objects:
// the ratio is the cost of the document tree and the bond perception. Inputs: ubiquitin
// (1UBQ, 660 atoms) and synthetic PDB texts of 10^4, 10^5 and 10^6 atoms (copies of
// ubiquitin's protein atoms on a grid, 60 A apart).
//
// Each import is a fresh document, so every call is a first call; "first_ms" is the time of the
// very first one (nothing warmed up). BM_ImportPdbMemory reports the peak resident memory an
// import adds ("peak_MB", the high-water mark over the read) against the heap the finished
// document holds ("document_MB"), and their ratio.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "platform/import_export/MoleculeIO.h"
#include "platform/import_export/PdbReader.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/TreeRoot.h"
#include "fixtures/Fixtures.h"
#include "fixtures/ImportFixtures.h"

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
    size_t start = 0;
    const std::string& source = Ubiquitin();
    while (start < source.size()) {
        size_t end = source.find('\n', start);
        if (end == std::string::npos) end = source.size();
        if (source.compare(start, 6, "ATOM  ") == 0) protein.push_back(source.substr(start, end - start));
        start = end + 1;
    }
    std::string text = "HEADER    SYNTHETIC                               01-JAN-00   SYNT              \n";
    char line[96];
    for (int written = 0, copy = 0; written < atoms; ++copy) {
        const double dx = (copy % 6) * 60.0, dy = ((copy / 6) % 6) * 60.0, dz = (copy / 36) * 60.0;
        const char chain = char('A' + copy % 26);
        for (const std::string& record : protein) {
            if (written == atoms) break;
            const double x = std::stod(record.substr(30, 8)) + dx;
            const double y = std::stod(record.substr(38, 8)) + dy;
            const double z = std::stod(record.substr(46, 8)) + dz;
            std::snprintf(line, sizeof(line), "ATOM  %5d %.4s %.3s %c%.4s    %8.3f%8.3f%8.3f%.26s\n",
                          written % 99999 + 1, record.c_str() + 12, record.c_str() + 17, chain, record.c_str() + 22, x,
                          y, z, record.c_str() + 54);
            text += line;
            ++written;
        }
    }
    return text + "END\n";
}

// Argument 0: 1UBQ; otherwise a synthetic text of that many atoms.
const std::string& Input(int atoms)
{
    static std::map<int, std::string> texts;
    auto it = texts.find(atoms);
    if (it == texts.end()) it = texts.emplace(atoms, atoms == 0 ? Ubiquitin() : SyntheticPdb(atoms)).first;
    return it->second;
}

double Milliseconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void BM_ImportPdb(benchmark::State& state)
{
    const std::string& text = Input(int(state.range(0)));
    MoleculeIO reader;
    int atoms = 0;
    double first = -1.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto doc = std::make_unique<ChemDoc>();
        if (!reader.ImportText(doc->GetTreeRoot(), text, "pdb", "bench.pdb", nullptr))
            state.SkipWithError(reader.GetErrorMessage().GetString());
        if (first < 0.0) first = Milliseconds(std::chrono::steady_clock::now() - start);
        state.PauseTiming();
        atoms = doc->GetTreeRoot()->GetObjectCount(ClassTypes::Atom, 1);
        doc.reset();
        state.ResumeTiming();
    }
    state.counters["atoms"] = atoms;
    state.counters["first_ms"] = first;
    state.SetItemsProcessed(state.iterations() * atoms);
}

void BM_GemmiReadPdb(benchmark::State& state)
{
    const std::string& text = Input(int(state.range(0)));
    int atoms = 0;
    double first = -1.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        atoms = ImportExport::ReadPdbWithGemmiOnly(text);
        benchmark::DoNotOptimize(atoms);
        if (first < 0.0) first = Milliseconds(std::chrono::steady_clock::now() - start);
    }
    state.counters["atoms"] = atoms;
    state.counters["first_ms"] = first;
    state.SetItemsProcessed(state.iterations() * atoms);
}

long StatusKilobytes(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::strlen(field));
    return 0;
}

double HeapInUseMB()
{
    const struct mallinfo2 m = mallinfo2();
    return double(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}

void BM_ImportPdbMemory(benchmark::State& state)
{
    const std::string& text = Input(int(state.range(0)));
    MoleculeIO reader;
    double peak = 0.0, document = 0.0;
    for (auto _ : state) {
        malloc_trim(0);
        std::ofstream("/proc/self/clear_refs") << "5";   // resets the high-water mark
        const long before = StatusKilobytes("VmRSS:");
        const double heapBefore = HeapInUseMB();
        auto doc = std::make_unique<ChemDoc>();
        if (!reader.ImportText(doc->GetTreeRoot(), text, "pdb", "bench.pdb", nullptr))
            state.SkipWithError(reader.GetErrorMessage().GetString());
        peak = double(StatusKilobytes("VmHWM:") - before) / 1024.0;
        document = HeapInUseMB() - heapBefore;
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
    state.counters["peak_MB"] = peak;
    state.counters["document_MB"] = document;
    state.counters["peak_per_document"] = document > 0.0 ? peak / document : 0.0;
}

} // namespace

BENCHMARK(BM_ImportPdb)->Arg(0)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GemmiReadPdb)->Arg(0)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportPdbMemory)->Arg(100000)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);
