// Every input in the fuzz corpora (fuzz/corpus/<target>/: each crash a fuzzer found, kept) runs
// through its target's body here too, so that the normal test run keeps them fixed. A broken
// rule aborts the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/FuzzTargets.h"
#include "platform/import_export/Importer.h"

namespace {

// The iterator throws when the folder is missing, so a wrong path fails the test instead of
// passing with nothing replayed. An empty folder gives an empty list.
std::vector<std::string> CorpusOf(const std::string& target)
{
    std::vector<std::string> files;
    const std::filesystem::path folder = std::filesystem::path(VELTRANE_FUZZ_CORPUS_DIR) / target;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().filename().string()[0] != '.') files.push_back(entry.path().string());
    // Directory order is unspecified; sorting replays the inputs in the same order each time.
    std::sort(files.begin(), files.end());
    return files;
}

std::string Contents(const std::string& path)
{
    // Binary mode keeps the bytes as stored, where text mode could translate line endings on some
    // platforms.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

template <class Run>
void Replay(const std::string& target, Run run)
{
    // Preferences are reset before the replay so that earlier tests do not influence it, and again
    // afterwards so that nothing an input changed reaches later tests.
    Veltrane::Importer::RestoreDefaultPreferences();
    FuzzTargets::Initialize();
    for (const std::string& file : CorpusOf(target)) {
        // Adds the file name to failures reported during this pass.
        SCOPED_TRACE(file);
        const std::string data = Contents(file);
        // The size is passed along because an input may contain zero bytes. The pointer is valid
        // only during the call, since data is destroyed at the end of each pass.
        run(reinterpret_cast<const uint8_t*>(data.data()), data.size());
    }
    Veltrane::Importer::RestoreDefaultPreferences();
}

} // namespace

TEST(FuzzCorpus, Pdb) { Replay("pdb", [](const uint8_t* d, size_t n) { FuzzTargets::ReadStructure("pdb", d, n); }); }
TEST(FuzzCorpus, Mol) { Replay("mol", [](const uint8_t* d, size_t n) { FuzzTargets::ReadStructure("mol", d, n); }); }
TEST(FuzzCorpus, Mol2) { Replay("mol2", [](const uint8_t* d, size_t n) { FuzzTargets::ReadStructure("mol2", d, n); }); }
// The corpus folder is called smiles while the format handed to the reader is smi.
TEST(FuzzCorpus, Smiles) { Replay("smiles", [](const uint8_t* d, size_t n) { FuzzTargets::ReadStructure("smi", d, n); }); }
// Maps, trajectories and commands have target functions of their own, so no format name is passed.
TEST(FuzzCorpus, Map) { Replay("map", [](const uint8_t* d, size_t n) { FuzzTargets::ReadMap(d, n); }); }
TEST(FuzzCorpus, Dcd) { Replay("dcd", [](const uint8_t* d, size_t n) { FuzzTargets::ReadTrajectory(d, n); }); }
TEST(FuzzCorpus, Commands) { Replay("commands", [](const uint8_t* d, size_t n) { FuzzTargets::RunCommand(d, n); }); }
