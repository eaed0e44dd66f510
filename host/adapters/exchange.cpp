// Script readers for the import command: its text factories take the reader to import with;
// vhost imports with a reader of default options.
#include "exchange/CmdImport.h"
#include "host/adapters/Adapters.h"
#include "platform/import_export/MoleculeIO.h"

namespace VhostAdapters {

// Import PATH
Veltrane::Command* ReadImport(const char* text)
{
    return Veltrane_Commands::CmdImport::Create(text, Veltrane::MoleculeIO());
}

// LoadUrl LOCATION [PROXY-HOST [PROXY-PORT]]
Veltrane::Command* ReadLoadUrl(const char* text)
{
    return Veltrane_Commands::CmdImport::CreateLoadUrl(text, Veltrane::MoleculeIO());
}

} // namespace VhostAdapters
