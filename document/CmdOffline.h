#pragma once
#include <vector>

#include <boost/shared_ptr.hpp>

#include "framework/CommandWithUpdateHint.h"
#include "platform/common/Vector.h"
#include "platform/database/ObjectId.h"
#include "platform/database/TreePosition.h"
#include "platform/model/core/Command.h"
#include "platform/model/core/OIV.h"

namespace Veltrane {
class ChemDoc;
class Object;
class OrdCollection;
class TreeRoot;
} // namespace Veltrane

namespace Veltrane_Commands {

// Takes loaded molecules and conformations offline: given ones, or the selected ones.
class CmdOffline : public CommandWithUpdateHint {
public:
    CmdOffline();
    explicit CmdOffline(const Veltrane::Object* object);
    explicit CmdOffline(const Veltrane::OrdCollection& objects);
    CmdOffline(const CmdOffline& other);
    ~CmdOffline() override;
    CmdOffline& operator=(const CmdOffline& other);

    // A selected molecule or conformation (stored objects are not looked at).
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;

private:
    Veltrane::OIV::Array objects_;
};

// Brings offline objects back into the tree through the global signal broadcaster, shows their
// hidden ancestors, and fits the view when the document then holds one molecule.
class CmdInstantiateObjects : public Veltrane::Command {
public:
    typedef boost::shared_ptr<Common::VectorInterface<Ostrel::ObjectId>> IdListPtr;

    CmdInstantiateObjects(const Common::StdVector<Ostrel::ObjectId>& ids, bool reportInstantiation,
                          bool alreadyInstantiated, bool noFitView);
    CmdInstantiateObjects(const Ostrel::ObjectId& id, bool reportInstantiation, bool alreadyInstantiated, bool noFitView);
    CmdInstantiateObjects(const CmdInstantiateObjects& other);
    ~CmdInstantiateObjects() override;
    CmdInstantiateObjects& operator=(const CmdInstantiateObjects& other);

    // Sends the request for the listed objects; 0x81000000 when `report` is set, else 0. Nothing
    // is sent (and 0 returned) for a null root id or an empty list.
    static UpdateHint InstantiateObjectList(const Ostrel::ObjectId& rootId, const IdListPtr& ids, bool report);
    // From the object's record parent up to the root, makes every hidden loaded object visible.
    static void ShowHiddenAncestors(const Ostrel::ObjectId& id, const Ostrel::ObjectId& rootId);

    UpdateHint GetUpdateHint() const override;
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;

private:
    bool FitViewToSingleMolecule(Veltrane::ChemDoc* doc);

    std::vector<OstrelDatabase::TreePosition> positions_;
    bool alreadyInstantiated_;
    bool noFitView_;
    bool reportInstantiation_;
    bool instantiatedHint_;
    bool loadedHint_;
    bool fitViewHint_ = false;
};

// Lists the offlineable objects of one class type: from fixed ids, or by a scope.
class OfflineablesHelper {
public:
    enum Scope { AllOfflineables = 0, SelectedOfflineables = 1, SelectedOrAllOfflineables = 2 };

    explicit OfflineablesHelper(Scope scope);
    explicit OfflineablesHelper(const Ostrel::ObjectId& id);
    explicit OfflineablesHelper(const std::vector<Ostrel::ObjectId>& ids);
    OfflineablesHelper(const OfflineablesHelper& other);
    virtual ~OfflineablesHelper();
    OfflineablesHelper& operator=(const OfflineablesHelper& other);

    // Appends the ids of that class type to `out`; returns the size of `out`. A null root, or one
    // without an id, gives 0 and leaves `out` alone.
    unsigned GetObjects(Veltrane::TreeRoot* root, const unsigned short& classType,
                        std::vector<Ostrel::ObjectId>& out) const;

private:
    int scope_;
    OstrelDatabase::TreePositionCollection positions_;
};

} // namespace Veltrane_Commands
