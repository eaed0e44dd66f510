// Reading PDB text into a document (parse plus building molecules, chains, residues, atoms
// and bonds), against the toolkit's own parse of the same text with the same flags, which
// builds no document objects: the ratio is the cost of the document tree. Inputs: ubiquitin
// (1UBQ, 660 atoms) and a synthetic PDB of 100 000 atoms (copies of ubiquitin's protein atoms
// on a grid, 60 A apart).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/import_export/MoleculeIO.h"
#include "platform/import_export/detail/ToolkitBaseline.h"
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

const std::string& Synthetic()
{
    static const std::string text = SyntheticPdb(100000);
    return text;
}

const std::string& Input(int which) { return which == 0 ? Ubiquitin() : Synthetic(); }

void BM_ImportPdb(benchmark::State& state)
{
    const std::string& text = Input(int(state.range(0)));
    MoleculeIO reader;
    int atoms = 0;
    for (auto _ : state) {
        auto doc = std::make_unique<ChemDoc>();
        if (!reader.ImportText(doc->GetTreeRoot(), text, "pdb", "bench.pdb", nullptr))
            state.SkipWithError(reader.GetErrorMessage().GetString());
        state.PauseTiming();
        atoms = doc->GetTreeRoot()->GetObjectCount(ClassTypes::Atom, 1);
        doc.reset();
        state.ResumeTiming();
    }
    state.counters["atoms"] = atoms;
    state.SetItemsProcessed(state.iterations() * atoms);
}

void BM_ToolkitParsePdb(benchmark::State& state)
{
    const std::string& text = Input(int(state.range(0)));
    int atoms = 0;
    for (auto _ : state) {
        atoms = ParseWithToolkitOnly(text, "pdb");
        benchmark::DoNotOptimize(atoms);
    }
    state.counters["atoms"] = atoms;
    state.SetItemsProcessed(state.iterations() * atoms);
}

} // namespace

// Argument 0: 1UBQ; 1: the synthetic 100 000 atoms.
BENCHMARK(BM_ImportPdb)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ToolkitParsePdb)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
