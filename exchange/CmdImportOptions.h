#pragma once
#include "platform/import_export/ImportOptions.h"
#include "platform/mfc/Object.h"
#include "platform/model/core/Command.h"

namespace Veltrane_Commands {

// Puts a set of import preferences in force and can take them back: Revert sets the restore flag
// and runs Do, which then puts back what the forward run replaced. A run of such commands merges
// into one, which reverts to what was in force before the first of them.
class CmdImportOptions : public Veltrane::Command {
    DECLARE_DYNAMIC(CmdImportOptions)
public:
    CmdImportOptions() = default;
    explicit CmdImportOptions(const Veltrane::ImportOptions& options) : newOptions_(options) {}
    CmdImportOptions(const CmdImportOptions&) = default;
    CmdImportOptions& operator=(const CmdImportOptions&) = default;
    ~CmdImportOptions() override;

    const Veltrane::ImportOptions& GetNewOptions() const { return newOptions_; }
    const Veltrane::ImportOptions& GetSavedOptions() const { return savedOptions_; }

    bool CanMerge(const Veltrane::Command* other) const override;
    bool Merge(const Veltrane::Command* other) override;
    bool IsReversible() const override { return true; }
    bool Revert(Veltrane::ChemDoc* doc) override;
    UpdateHint GetUpdateHint() const override { return 0; }
    Veltrane::Command* Copy() const override { return new CmdImportOptions(*this); }
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;

private:
    Veltrane::ImportOptions newOptions_;
    Veltrane::ImportOptions savedOptions_;
    bool restore_ = false;
};

} // namespace Veltrane_Commands
