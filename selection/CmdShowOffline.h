#pragma once
#include <set>
#include <string>
#include <vector>

#include "platform/common/Vector.h"
#include "platform/database/ObjectId.h"
#include "platform/database/TreePosition.h"
#include "platform/model/core/Command.h"

namespace Veltrane {
class ChemDoc;
}

namespace Veltrane_Commands {

// The wide text of a string resource of the common library.
std::wstring LoadResourceString(unsigned id);

// Selects the loaded parents of the selected offline objects.
class CmdSelectOfflineParents : public Veltrane::Command {
public:
    CmdSelectOfflineParents();
    CmdSelectOfflineParents(const CmdSelectOfflineParents& other);
    ~CmdSelectOfflineParents() override;
    CmdSelectOfflineParents& operator=(const CmdSelectOfflineParents& other);

    UpdateHint GetUpdateHint() const override;
    // Some offline object is selected.
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;

private:
    unsigned updateHint_ = 0;
};

// Marks offline objects shown or hidden; showing also shows their loaded ancestors and has the
// objects instantiated. Objects whose visibility is locked are left alone.
class CmdShowOfflineObjects : public Veltrane::Command {
public:
    CmdShowOfflineObjects(const Common::VectorInterface<Ostrel::ObjectId>& ids, bool show);
    CmdShowOfflineObjects(const std::vector<Ostrel::ObjectId>& ids, bool show);
    CmdShowOfflineObjects(const std::set<Ostrel::ObjectId>& ids, bool show);
    CmdShowOfflineObjects(const CmdShowOfflineObjects& other);
    ~CmdShowOfflineObjects() override;
    CmdShowOfflineObjects& operator=(const CmdShowOfflineObjects& other);

    // The last instantiating run's hint, with 0x80 when there are positions.
    UpdateHint GetUpdateHint() const override;
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;

private:
    OstrelDatabase::TreePositionCollection positions_;
    bool show_;
    unsigned updateHint_ = 0;
    bool reportInstantiation_ = false;
};

// Shows loaded objects with a show command and instantiates the offline ones in the same step.
class CmdShowMixedObjects : public Veltrane::Command {
public:
    enum CommandType : int { Show = 0, ShowAll = 1, ShowOnly = 2 };

    explicit CmdShowMixedObjects(CommandType type);
    CmdShowMixedObjects(const CmdShowMixedObjects& other);
    ~CmdShowMixedObjects() override;
    CmdShowMixedObjects& operator=(const CmdShowMixedObjects& other);

    UpdateHint GetUpdateHint() const override;
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;

private:
    CString name_;
    CommandType commandType_;
    unsigned updateHint_ = 0;
    bool reportInstantiation_ = true;
};

} // namespace Veltrane_Commands
