#pragma once
#include "platform/model/core/Collections.h"
#include "platform/model/core/Command.h"
#include "platform/model/core/OIV.h"

namespace Veltrane_Commands {

// Selects the parents of the selected (or given) objects, where an atom or bond of a conformer
// counts the conformer as its parent and a conformer brings its atoms and bonds along.
class CmdSelectParentConformer : public Veltrane::Command {
public:
    CmdSelectParentConformer();
    CmdSelectParentConformer(const Veltrane::BaseCollection& objects, bool extend, bool propagateUp);
    CmdSelectParentConformer(Veltrane::Object* object, bool extend, bool propagateUp);
    CmdSelectParentConformer(const Veltrane::OIV::Array& references, bool extend, bool propagateUp);
    CmdSelectParentConformer(const CmdSelectParentConformer& other) = default;
    CmdSelectParentConformer& operator=(const CmdSelectParentConformer& other) = default;
    ~CmdSelectParentConformer() override;

    // Ignores its text.
    static CmdSelectParentConformer* Create(const char* text);

    UpdateHint GetUpdateHint() const override;
    // Judged by the present selection: some selected object has a parent.
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;

protected:
    virtual void GetObjectParentSet(const Veltrane::BaseCollection& objects, Veltrane::BaseCollection& parents) const;
    virtual Veltrane::Object* GetObjectParent(const Veltrane::Object* object) const;
    virtual void GetConformerObjects(const Veltrane::Object* object, Veltrane::BaseCollection& out) const;

private:
    Veltrane::OIV::Array objects_;
    bool extend_ = false;
    bool propagateUp_ = false;
};

} // namespace Veltrane_Commands
