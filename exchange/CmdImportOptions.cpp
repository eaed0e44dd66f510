/*
 * Applies new import preferences and can take them back: Do saves the current ones first, and
 * Revert sets a flag that makes the same Do restore them.
 */
#include "exchange/CmdImportOptions.h"

namespace Veltrane_Commands {

using Veltrane::Command;

IMPLEMENT_DYNAMIC(CmdImportOptions, Command)

CmdImportOptions::~CmdImportOptions() = default;

bool CmdImportOptions::CanMerge(const Command* other) const
{
    return other && other->IsKindOf(RUNTIME_CLASS(CmdImportOptions));
}

bool CmdImportOptions::Merge(const Command* other)
{
    if (!CanMerge(other)) return false;
    // The saved options stay untouched, so reverting a merged command returns to the state before
    // the first change.
    newOptions_ = static_cast<const CmdImportOptions*>(other)->newOptions_;
    return true;
}

bool CmdImportOptions::Revert(Veltrane::ChemDoc* doc)
{
    restore_ = true;
    return Do(doc);
}

bool CmdImportOptions::Do(Veltrane::ChemDoc*)
{
    if (restore_) {
        // Cleared at once, so the next Do applies the new options again.
        restore_ = false;
        savedOptions_.UpdateOptions();
        return true;
    }
    savedOptions_.SetupOptions();
    newOptions_.UpdateOptions();
    return true;
}

CString CmdImportOptions::GetName() const { return "Set Import Options"; }

} // namespace Veltrane_Commands
