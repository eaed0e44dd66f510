#pragma once
// Trajectory import: the frames of a DCD file become conformations of the document's only
// molecule (docs/trajectories.md).
#include <boost/shared_ptr.hpp>

#include "platform/common/ProgressMonitor.h"
#include "platform/mfc/CString.h"
#include "platform/model/core/Command.h"

namespace Veltrane_Commands {

// Reads a DCD trajectory whose atoms are those of the document's only molecule, and, when asked
// to, its companion ENE energy table. The whole file is read and checked before the document
// changes: then the molecule gets the header as properties and one Conformation per frame
// (ids after those it has), each with its frame's energies as properties, and the conformation
// page layout a column per energy. A failed read changes nothing and sets a message. The
// optional progress monitor hears of every frame; when it reports a cancel the command
// throws Common::CancellationException and the document stays as it was.
class CmdCreateDCDConformations : public Veltrane::Command {
    DECLARE_DYNAMIC(CmdCreateDCDConformations)
public:
    CmdCreateDCDConformations(const CString& fileName, bool loadEnergies,
                              const boost::shared_ptr<Common::IProgressMonitor>& monitor);
    CmdCreateDCDConformations(const CmdCreateDCDConformations&) = default;
    CmdCreateDCDConformations& operator=(const CmdCreateDCDConformations&) = default;
    ~CmdCreateDCDConformations() override;

    UpdateHint GetUpdateHint() const override { return HintAll; }
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;
    virtual void SetProgressMonitor(const boost::shared_ptr<Common::IProgressMonitor>& monitor) { monitor_ = monitor; }

    const CString& GetFileName() const { return fileName_; }
    bool GetLoadEnergies() const { return loadEnergies_; }

private:
    CString fileName_;
    bool loadEnergies_;
    boost::shared_ptr<Common::IProgressMonitor> monitor_;
};

} // namespace Veltrane_Commands
