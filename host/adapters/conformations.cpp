// Script readers for the conformations family's commands that are built only by their typed
// constructors. Grammars: docs/trajectories.md.
#include <boost/make_shared.hpp>

#include "conformations/CmdAnimateConformations.h"
#include "conformations/CmdCreateDCDConformations.h"
#include "conformations/CmdCreateNewConformer.h"
#include "framework/detail/TextReader.h"
#include "host/adapters/Adapters.h"

namespace VhostAdapters {

using Veltrane_Commands::detail::TextReader;

// DCD PATH [ENE] [Monitor]
Veltrane::Command* ReadTrajectory(const char* text)
{
    TextReader in(text);
    CString path;
    if (!in.QuotedWord(path) || path.IsEmpty()) return nullptr;
    const bool energies = in.Accept("ENE");
    boost::shared_ptr<Common::IProgressMonitor> monitor;
    if (in.Accept("Monitor")) monitor = boost::make_shared<Common::RecordingProgressMonitor>();
    if (!in.AtEnd()) return nullptr;
    return new Veltrane_Commands::CmdCreateDCDConformations(path, energies, monitor);
}

// AnimateConformations
Veltrane::Command* ReadAnimateConformations(const char* text)
{
    return TextReader(text).AtEnd() ? new Veltrane_Commands::CmdAnimateConformations() : nullptr;
}

// CreateNewConformer              (from the applicable atoms and bonds)
Veltrane::Command* ReadCreateNewConformer(const char* text)
{
    return TextReader(text).AtEnd() ? new Veltrane_Commands::CmdCreateNewConformer() : nullptr;
}

// CreateConformerCopy             (of the only applicable conformer)
Veltrane::Command* ReadCreateConformerCopy(const char* text)
{
    return TextReader(text).AtEnd() ? new Veltrane_Commands::CmdCreateConformerCopy() : nullptr;
}

} // namespace VhostAdapters
