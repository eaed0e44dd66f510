#pragma once
#include <set>
#include <vector>

#include "framework/CommandWithUpdateHint.h"
#include "platform/common/Vector.h"
#include "platform/database/ObjectId.h"
#include "platform/database/TreePosition.h"
#include "platform/model/core/Command.h"
#include "platform/model/core/OIV.h"
#include "platform/model/core/PropertyUtils.h"

namespace Veltrane {
class ChemDoc;
class Object;
class OrdCollection;
} // namespace Veltrane

namespace Veltrane_Commands {

// Deletes loaded objects: the selection, every object of some class types, or given objects.
// Single-bonded hydrogens go with their atoms, objects under another target go with it, query
// operators that lose a standard feature go too, and the residues, chains, molecules, cells and
// queries left empty are removed afterwards. Working on the selection it also deletes the
// selected offline objects.
class CmdDelete : public CommandWithUpdateHint {
public:
    CmdDelete();
    explicit CmdDelete(unsigned short classType);
    explicit CmdDelete(Veltrane::Object* object);
    explicit CmdDelete(Veltrane::OrdCollection* objects);
    CmdDelete(const unsigned short* classTypes, int count);
    CmdDelete(const CmdDelete& other);
    ~CmdDelete() override;
    CmdDelete& operator=(const CmdDelete& other);

    // Ignores its text: deletes the selection.
    static CmdDelete* Create(const char* text);

    HowBadly WantsCheckpoint() const override;
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;

private:
    void ProcessStandardFeatures(Veltrane::OIDArray& topLevel);

    Veltrane::ClassTypeArray classTypes_;
    bool byClassType_ = false;
    int classTypeCount_ = 0;
    Veltrane::OIV::Array objects_;
};

// Deletes offline objects: those at stored tree positions, or the selected ones. They are taken
// out of every animation first.
class CmdDeleteOfflineObjects : public Veltrane::Command {
public:
    CmdDeleteOfflineObjects();
    explicit CmdDeleteOfflineObjects(const Common::VectorInterface<Ostrel::ObjectId>& ids);
    explicit CmdDeleteOfflineObjects(const std::vector<Ostrel::ObjectId>& ids);
    explicit CmdDeleteOfflineObjects(const std::set<Ostrel::ObjectId>& ids);
    CmdDeleteOfflineObjects(const CmdDeleteOfflineObjects& other);
    ~CmdDeleteOfflineObjects() override;
    CmdDeleteOfflineObjects& operator=(const CmdDeleteOfflineObjects& other);

    // 0x1000021 after a run that deleted something, else 0.
    UpdateHint GetUpdateHint() const override;
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;

private:
    OstrelDatabase::TreePositionCollectionWithMap positions_;
    bool deleted_ = false;
};

// Deletes the selected offline objects, then the selected loaded ones; succeeds when either did.
class CmdDeleteMixedObjects : public Veltrane::Command {
public:
    CmdDeleteMixedObjects();
    CmdDeleteMixedObjects(const CmdDeleteMixedObjects& other);
    ~CmdDeleteMixedObjects() override;
    CmdDeleteMixedObjects& operator=(const CmdDeleteMixedObjects& other);

    UpdateHint GetUpdateHint() const override;
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;

private:
    unsigned updateHint_ = 0;
};

} // namespace Veltrane_Commands
