/*
 * Feeds one fuzz input to a reader, the trajectory import or a command, and aborts on the first
 * broken rule. A run builds its own documents, so no model state passes from one input to the
 * next; the filtered command list and the temporary file name are kept for the life of the
 * process. Readers are held to rules in both outcomes: a failure must explain itself and leave the
 * document alone, a success must leave finite numbers. Initialize belongs before the first run,
 * because it sets the bounds the importer works under.
 */
#include "fuzz/FuzzTargets.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <fstream>
#include <sstream>
#include <unistd.h>

#include "conformations/CmdCreateDCDConformations.h"
#include "conformations/detail/DcdReader.h"
#include "fixtures/ImportFixtures.h"
#include "host/CommandRegistry.h"
#include "platform/import_export/Importer.h"
#include "platform/import_export/MoleculeIO.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/model/molecules/Molecule.h"
#include "platform/model/surfaces/Surfaces.h"
#include "fixtures/Fixtures.h"

namespace FuzzTargets {

namespace {

// Largest absolute value accepted for an atom coordinate or a trajectory frame value; exactly 1e6
// still passes.
constexpr double kMaxCoordinate = 1e6;

// abort is what libFuzzer records as a crash, keeping the input that led to it. Since this does
// not return, callers may use a pointer right after the check that calls it.
[[noreturn]] void Broken(const char* rule)
{
    std::fprintf(stderr, "input rule broken: %s\n", rule);
    std::abort();
}

void CheckCoordinates(const Veltrane::TreeRoot* root)
{
    Veltrane::DescendentIterator it(root, Veltrane::Atom::classType);
    while (Veltrane::Object* object = it.GetNext()) {
        const Geometry::Point3d p = static_cast<Veltrane::Atom*>(object)->GetXYZ();
        for (double v : {p.x, p.y, p.z})
            if (!std::isfinite(v) || std::fabs(v) > kMaxCoordinate) Broken("an atom has a non-finite or absurd coordinate");
    }
}

void CheckView(const Veltrane::ChemDoc& doc)
{
    const Geometry::Matrix4x4& m = doc.GetMatrix();
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            if (!std::isfinite(m(row, col))) Broken("the view matrix holds a non-finite number");
    if (!std::isfinite(doc.GetViewSize())) Broken("the view size is not finite");
}

// Commands that reach outside the document (files, locations) are left to the reader targets.
bool IsExcluded(std::string_view keyword) { return keyword == "Import" || keyword == "LoadUrl" || keyword == "DCD"; }

// Built once and kept in registry order. RunCommand picks by index when an input names no keyword,
// so adding, removing or reordering keywords changes which command such a saved input runs.
const std::vector<CommandRegistryEntry>& Entries()
{
    static const std::vector<CommandRegistryEntry> entries = [] {
        std::vector<CommandRegistryEntry> kept;
        for (const CommandRegistryEntry& entry : CommandRegistry::GetEntries())
            if (!IsExcluded(entry.keyword)) kept.push_back(entry);
        return kept;
    }();
    return entries;
}

} // namespace

void Initialize()
{
    Veltrane::Importer::SetEmbeddingSeconds(1.0);
    Veltrane::Importer::SetEmbeddingAttempts(20);
    Veltrane::Importer::SetEmbeddingAtomLimit(150);
}

void ReadStructure(const char* format, const uint8_t* data, size_t size)
{
    // The string is built with an explicit length, so null bytes inside the input reach the reader
    // instead of ending the text.
    const std::string text(reinterpret_cast<const char*>(data), size);
    Veltrane::ChemDoc doc;
    Veltrane::MoleculeIO reader;
    const bool ok = reader.ImportText(doc.GetTreeRoot(), text, format, "fuzz", nullptr);
    if (!ok) {
        if (doc.GetTreeRoot()->GetNumChildren() != 0) Broken("a failed read changed the document");
        if (reader.GetErrorMessage().IsEmpty()) Broken("a failed read gave no message");
        return;
    }
    // The document started empty, so the children of the root are exactly what this read added and
    // can be compared with the reader's own count.
    if (reader.GetNumMoleculesRead() != doc.GetTreeRoot()->GetNumChildren())
        Broken("the molecules read are not the molecules added");
    CheckCoordinates(doc.GetTreeRoot());
}

void ReadMap(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    Veltrane::ChemDoc doc;
    Veltrane::MoleculeIO reader;
    if (!reader.ImportText(doc.GetTreeRoot(), bytes, "ccp4", "fuzz", nullptr)) {
        if (doc.GetTreeRoot()->GetNumChildren() != 0) Broken("a failed map read changed the document");
        if (reader.GetErrorMessage().IsEmpty()) Broken("a failed map read gave no message");
        return;
    }
    if (reader.GetNumMapsRead() != 1 || doc.GetTreeRoot()->GetNumChildren() != 1) Broken("a map read added no map");
    auto* map = Veltrane::ModelCast<Veltrane::DensityMap>(doc.GetTreeRoot()->GetChild(0));
    if (!map || !map->GetVolume()) Broken("a map read added no grid");
    for (float v : map->GetVolume()->GetComponent(0))
        if (!std::isfinite(v)) Broken("a map holds a non-finite value");
    // Contours of small grids only, so that one input stays quick.
    if (map->GetVolume()->GetPointCount() > (size_t(1) << 18)) return;
    // A grid of 64 x 64 x 64 points is exactly 2^18 and is still contoured; one more point on each
    // side is past the limit.
    Geometry::TagMesh mesh;
    map->GetDisplayedContour(mesh);
    for (const Geometry::Point3d& p : mesh.vertices)
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) Broken("a contour vertex is not finite");
}

void ReadTrajectory(const uint8_t* data, size_t size)
{
    namespace Dcd = Veltrane_Commands::detail::Dcd;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    {
        std::istringstream in(bytes);
        Dcd::Trajectory t;
        std::string error;
        if (!Dcd::ReadTrajectory(in, size, "fuzz", -1, t, error, nullptr, nullptr)) {
            if (error.empty()) Broken("a failed trajectory read gave no message");
        } else {
            // Both counts are compared as signed 64-bit numbers. A negative header count turned
            // into an unsigned one would look larger than any number of frames.
            if (int64_t(t.frames.size()) < int64_t(t.control[0])) Broken("fewer frames than the header says");
            for (const std::shared_ptr<float>& frame : t.frames) {
                if (!frame) Broken("a frame is missing");
                // A frame is a flat run of three floats per atom. The atom count is widened before
                // the multiplication so that the product is not worked out in a narrower type.
                for (size_t i = 0; i < size_t(t.atomCount) * 3; ++i)
                    if (!std::isfinite(frame.get()[i]) || std::fabs(frame.get()[i]) > kMaxCoordinate)
                        Broken("a frame holds an absurd coordinate");
            }
        }
    }

    // The import on a water document, from a file.
    static const std::string path = "/tmp/veltrane-fuzz-dcd-" + std::to_string(::getpid()) + ".dcd";
    {
        // Opening with trunc drops the bytes of the previous input. The inner scope matters: the
        // stream must be closed, and so flushed, before the import opens the same path.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    Veltrane::ChemDoc doc;
    Veltrane::Molecule* water = Fixtures::AddWater(doc);
    // Both snapshots are taken before Do, so that a failed import can be held against the document
    // as it was. The property count of the molecule is compared beside the description.
    const std::string before = Fixtures::DescribeDocument(doc);
    const size_t propertiesBefore = water->GetProperties().size();
    Veltrane_Commands::CmdCreateDCDConformations command(path.c_str(), false, {});
    if (!command.Do(&doc)) {
        if (command.GetErrorMessage().IsEmpty()) Broken("a failed import gave no message");
        if (Fixtures::DescribeDocument(doc) != before || water->GetProperties().size() != propertiesBefore)
            Broken("a failed import changed the document");
    }
    CheckCoordinates(doc.GetTreeRoot());
    // Reached when no rule was broken; after an abort the file stays on disk.
    std::remove(path.c_str());
}

void RunCommand(const uint8_t* data, size_t size)
{
    const std::vector<CommandRegistryEntry>& entries = Entries();
    if (entries.empty() || size == 0) return;
    std::string input(reinterpret_cast<const char*>(data), size);
    input = input.substr(0, input.find('\0'));   // a factory takes a C string
    if (input.empty()) return;
    const CommandRegistryEntry* entry = nullptr;
    std::string text;
    // One separator is dropped and the rest is kept as it stands, so further blanks reach the
    // factory. Without a separator, `first` is the whole input and the text is empty.
    const size_t end = input.find_first_of(" \t\n");
    const std::string first = input.substr(0, end);
    for (const CommandRegistryEntry& e : entries) {
        if (first == e.keyword) {
            entry = &e;
            text = end == std::string::npos ? std::string() : input.substr(end + 1);
            break;
        }
    }
    if (!entry) {
        // The byte is read as unsigned because a plain char may be negative and would give a wrong
        // index. With 10 entries, 'A' (65) picks entry 5 and the text starts at the second byte.
        entry = &entries[static_cast<unsigned char>(input[0]) % entries.size()];
        text = input.substr(1);
    }

    Veltrane::ChemDoc doc;
    Fixtures::AddWater(doc);
    Fixtures::AddEthanol(doc, {4.0, 0.0, 0.0});
    Fixtures::AddTripeptide(doc, {0.0, 5.0, 0.0});
    std::unique_ptr<Veltrane::Command> command(entry->factory(text.c_str()));
    // Null is an ordinary outcome for a text that does not fit the command, so it ends the run
    // without breaking a rule.
    if (!command) return;
    if (command->IsSuitable(&doc)) doc.ApplyCommand(*command);
    (void)command->GetErrorMessage();
    (void)command->GetResultString("\n");
    // Copying after the run makes Copy face the state that Do left behind. The checks below apply
    // whether the command succeeded, failed or was not suitable.
    std::unique_ptr<Veltrane::Command> copy(command->Copy());
    CheckCoordinates(doc.GetTreeRoot());
    CheckView(doc);
}

} // namespace FuzzTargets
