/*
 * Imports a trajectory file, and on request its energy table, as conformations of the single
 * molecule in the document. Do works in two phases: it first reads the frames and energies into
 * local structures, where a failure or a cancel can end the run without a trace in the document,
 * and then writes properties, layout columns and conformations. The observer links the reader to
 * the progress monitor and shares the trajectory with Do, so it must not outlive it. New checks
 * that can fail belong in the first phase.
 */
#include "conformations/CmdCreateDCDConformations.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <new>
#include <string>
#include <system_error>
#include <vector>

#include "conformations/detail/DcdReader.h"
#include "framework/detail/CommandSupport.h"
#include "platform/model/conformations/Conformation.h"
#include "platform/model/core/ClassTypes.h"
#include "platform/model/molecules/Molecule.h"

namespace Veltrane_Commands {

using Veltrane::ChemDoc;
using Veltrane::Command;
using Veltrane::Conformation;
using Veltrane::Molecule;
using Veltrane::TreeRoot;
namespace Types = Veltrane::ClassTypes;
namespace Dcd = detail::Dcd;

namespace {

constexpr int kPropertyFlags = 2;
// The largest energy table read: far above any real one, so that a huge file is refused
// before it is read.
constexpr uintmax_t kMaxEnergyFileBytes = uintmax_t(256) << 20;

// The size of a regular file at `path`; false for anything else (devices, FIFOs, folders).
bool RegularFileSize(const std::string& path, uintmax_t& size)
{
    // The overloads with an error code report a bad path through ec instead of throwing, so a
    // missing file simply gives false.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec) || ec) return false;
    size = std::filesystem::file_size(path, ec);
    return !ec;
}

// Reports the frames to the monitor and asks it about a cancel before each one.
class MonitorObserver : public Dcd::FrameObserver {
public:
    // The trajectory is held by reference because it is still empty here; the reader fills it, and
    // FrameRead later takes the total from its header.
    MonitorObserver(Common::IProgressMonitor* monitor, const Dcd::Trajectory& t) : monitor_(monitor), t_(t) {}
    void BeforeFrame(int framesRead) override
    {
        // The task starts with the first frame, so a file refused before that never opens one in
        // the monitor.
        if (framesRead == 0) Begin();
        if (monitor_->IsCancelled()) {
            // Finish comes before the throw because Do does not catch this exception and would not
            // close the task itself.
            monitor_->Finish(4, std::wstring());
            throw Common::CancellationException();
        }
    }
    void FrameRead(int framesRead) override { monitor_->SetProgress(framesRead, t_.control[0]); }
    void Begin()
    {
        // Makes a second call harmless. Do calls Begin again after reading, so that a trajectory
        // without frames also starts the task it later finishes.
        if (started_) return;
        started_ = true;
        monitor_->Start();
        monitor_->BeginTask(L"Load Animation", true);
        monitor_->SetStatusText(L"Load Animation");
    }
    bool Started() const { return started_; }

private:
    Common::IProgressMonitor* monitor_;
    const Dcd::Trajectory& t_;
    bool started_ = false;
};

struct Energies {
    std::vector<std::string> titles;
    std::vector<std::vector<std::string>> rows;   // one per frame, in frame order
};

// Reads the companion table for `frames` frames. False (with `error`) only for a table whose
// rows do not fit the frames; a missing or unreadable file is a warning and loads no energies.
bool ReadEnergies(const std::string& dcdPath, int frames, int headerFrames, Energies& out, std::string& error)
{
    const std::string name = Dcd::CompanionName(dcdPath);
    uintmax_t size = 0;
    Dcd::EnergyTable table;
    bool read = false;
    // The size is checked before the file is opened; the limit is 256 << 20, or 268,435,456 bytes.
    if (RegularFileSize(name, size) && size <= kMaxEnergyFileBytes) {
        std::ifstream in(name);
        read = in.is_open() && table.Read(in);
    }
    if (!read) {
        std::cerr << "Incorrect format ENE file " << name;
        return true;
    }
    std::cout << "Updating energy values from " << name << "\n";
    // Must precede GetTitles, since the titles copied there become the property and column names.
    table.RenameTitles();
    const int rows = table.GetRowCount();
    // Compared with the count in the header, while the test below uses the frames really read.
    // With 100 in the header and 80 frames read, 90 rows pass silently, 110 rows give a warning
    // and 70 rows fail.
    if (rows > headerFrames)
        std::cerr << name << " has more energy values" << " than the number of conformations from DCD file.\n";
    if (rows == 0) return true;
    out.titles = table.GetTitles();
    // A line number of 0 means that no line holds too many values.
    if (!out.titles.empty() && table.GetOverfullLine() != 0) {
        error = "ENE file " + name + ": line " + std::to_string(table.GetOverfullLine()) + " holds more values than its " +
                std::to_string(out.titles.size()) + " titles";
        return false;
    }
    if (rows < frames) {
        error = "ENE file " + name + " has " + std::to_string(rows) + " energy rows for " + std::to_string(frames) +
                " frames";
        return false;
    }
    // Goes back to the first row so that row k belongs to frame k; rows beyond the last frame are
    // left unread.
    table.Rewind();
    for (int k = 0; k < frames; ++k) out.rows.push_back(table.NextRow());
    return true;
}

void SetEnergies(Conformation& conformation, const std::vector<std::string>& titles, const std::vector<std::string>& row)
{
    // A mismatch is only a warning: values and titles are paired up to the shorter of the two.
    if (row.size() != titles.size()) std::cerr << "ENE values mismatch with titles\n";
    for (size_t j = 0; j < titles.size() && j < row.size(); ++j) {
        const CString title(titles[j].c_str());
        const std::string& v = row[j];
        // Steps are kept as integers because a float cannot hold them all exactly: 16777217 would
        // become 16777216.
        if (titles[j] == "Step") {
            conformation.SetProperty(title, long(std::strtol(v.c_str(), nullptr, 10)), kPropertyFlags);
            continue;
        }
        // Text that is no number also gives zero here and so stays text: "-12.5" is stored as a
        // float, "0.00" and "n/a" as written.
        const double value = std::strtod(v.c_str(), nullptr);
        // Zero, and values that are not finite, stay text as written.
        if (value != 0.0 && std::isfinite(value)) conformation.SetProperty(title, float(value), kPropertyFlags);
        else conformation.SetProperty(title, CString(v.c_str()), kPropertyFlags);
    }
}

} // namespace

IMPLEMENT_DYNAMIC(CmdCreateDCDConformations, Command)

CmdCreateDCDConformations::CmdCreateDCDConformations(const CString& fileName, bool loadEnergies,
                                                     const boost::shared_ptr<Common::IProgressMonitor>& monitor)
    : fileName_(fileName), loadEnergies_(loadEnergies), monitor_(monitor)
{
}

CmdCreateDCDConformations::~CmdCreateDCDConformations() = default;

CString CmdCreateDCDConformations::GetName() const { return "Add Trajectory Animation"; }

// The copy shares the progress monitor with this command, as both hold the same shared pointer.
Command* CmdCreateDCDConformations::Copy() const { return new CmdCreateDCDConformations(*this); }

bool CmdCreateDCDConformations::IsSuitable(const ChemDoc* doc) const
{
    const TreeRoot* root = detail::RootOf(doc);
    return root && root->CheckTypeExists(Types::Molecule, 1, 1, 0);
}

bool CmdCreateDCDConformations::Do(ChemDoc* doc)
{
    TreeRoot* root = detail::RootOf(doc);
    if (!root) {
        SetErrorMessage("Failed to read molecule.");
        return false;
    }
    Molecule* molecule = nullptr;
    // The count is tested again because Do does not rely on IsSuitable having been called. With
    // exactly one molecule, the first one of the walk is the right one.
    if (root->CheckTypeExists(Types::Molecule, 1, 1, 0))
        for (Molecule* m : detail::Descendants<Molecule>(root)) {
            molecule = m;
            break;
        }
    if (!molecule) {
        SetErrorMessage("There must be exactly one molecule under the TreeRoot.");
        return false;
    }
    const std::string path = fileName_.GetString();
    uintmax_t size = 0;
    std::ifstream in;
    // Binary mode keeps the bytes unchanged. A path that is no regular file is never opened, so
    // the test below covers that case too.
    if (RegularFileSize(path, size)) in.open(path, std::ios::binary);
    if (!in.is_open()) {
        SetErrorMessage(CString(("Failed to open DCD file " + path).c_str()));
        return false;
    }

    // Everything is read and checked first; the document changes only after that.
    Dcd::Trajectory t;
    std::string error;
    std::unique_ptr<MonitorObserver> observer;
    if (monitor_) observer = std::make_unique<MonitorObserver>(monitor_.get(), t);
    const int atoms = molecule->GetNumDescendents(Types::Atom);
    Energies energies;
    bool ok = false;
    try {
        ok = Dcd::ReadTrajectory(in, size, path, atoms, t, error, &std::cerr, observer.get());
        // Runs after the trajectory because it needs the number of frames read. Only a bad_alloc
        // is caught here; a cancellation passes through to the caller, with the document still
        // unchanged.
        if (ok && loadEnergies_) ok = ReadEnergies(path, int(t.frames.size()), t.control[0], energies, error);
    } catch (const std::bad_alloc&) {
        // Fixed atoms let a small file ask for much memory: every frame stores every atom.
        t = Dcd::Trajectory();
        error = "Not enough memory to read " + path;
        ok = false;
    }
    if (!ok) {
        SetErrorMessage(CString(error.c_str()));
        // Only a task that was started is finished. Finish gets 6 for a failed read, 4 for a
        // cancel and 5 for success.
        if (observer && observer->Started()) monitor_->Finish(6, std::wstring());
        return false;
    }
    if (observer) observer->Begin();

    molecule->SetProperty("trajTitle1", CString(t.title1.c_str()), kPropertyFlags);
    molecule->SetProperty("trajTitle2", CString(t.title2.c_str()), kPropertyFlags);
    // Pairs each property name with its index in the header's control words; trajNDEGF, for
    // example, takes control[7].
    static const std::pair<const char*, int> kHeaderProperties[] = {
        {"trajNFILE", 0}, {"trajNPRIV", 1}, {"trajNSAVC", 2}, {"trajNSTEP", 3}, {"trajNDEGF", 7},
        {"trajNFIXED", 8}, {"trajDELTA", 9}, {"trajPBC", 10}, {"trajVERSION", 19}};
    for (const auto& [name, word] : kHeaderProperties) molecule->SetProperty(name, long(t.control[word]), kPropertyFlags);
    if (t.hasCell && !t.frames.empty())
        for (int i = 0; i < 6; ++i)
            molecule->SetProperty(CString(("trajXTLABC" + std::to_string(i)).c_str()), float(t.cell[i]), kPropertyFlags);

    // Counted before the loop adds more: with 3 conformations present, the new ones get the ids 4,
    // 5 and so on.
    const int existing = molecule->GetNumDescendents(Types::Conformation);
    if (!energies.titles.empty() && !energies.rows.empty() && !t.frames.empty()) {
        Veltrane::PageLayout* layout = doc->GetPageLayout(Veltrane::ClassRegistry::GetName(Types::Conformation), true);
        // The row class is set only on a layout that has neither a row class nor columns, so an
        // existing setup is kept.
        if (layout->GetRowClass() == 0 && layout->GetNumColumns() == 0) layout->SetRowClass(Types::Conformation);
        layout->UpdateColumns(root, Types::Conformation);
        for (const std::string& title : energies.titles) layout->AddColumn(CString(title.c_str()), true);
    }
    Conformation* last = nullptr;
    for (size_t k = 0; k < t.frames.size(); ++k) {
        // The frame's coordinates are moved out, not copied. The vector keeps its size, so the
        // loop condition still holds, but t.frames[k] must not be read after this.
        last = new Conformation(molecule, std::move(t.frames[k]), size_t(t.atomCount));
        last->SetID(existing + 1 + int(k));
        if (k < energies.rows.size()) SetEnergies(*last, energies.titles, energies.rows[k]);
    }
    if (monitor_) {
        // Making the last frame active and broadcasting the change happen only when a monitor is
        // present; without one the conformations are added and nothing more is done here.
        if (last) {
            last->MakeActive();
            root->BroadcastChange(1u);
        }
        monitor_->Finish(5, std::wstring());
    }
    return true;
}

} // namespace Veltrane_Commands
