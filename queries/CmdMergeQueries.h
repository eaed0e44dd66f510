#pragma once
// Merges pharmacophore queries into one: the children of the other queries move under the
// first, the emptied queries are deleted and the merged query is tidied.
#include "framework/CommandWithUpdateHint.h"
#include "platform/model/core/OIV.h"

namespace Veltrane {
class OrdCollection;
class Query;
class TreeRoot;
} // namespace Veltrane

namespace Veltrane_Commands {

class CmdMergeQueries : public CommandWithUpdateHint {
public:
    // Merges the applicable queries: the first receives the others.
    CmdMergeQueries() = default;
    CmdMergeQueries(const Veltrane::OIV& target, const Veltrane::OIV& mergee);
    CmdMergeQueries(const Veltrane::OIV& target, const Veltrane::OIV::Array& mergees);
    CmdMergeQueries(const CmdMergeQueries& other);
    CmdMergeQueries& operator=(const CmdMergeQueries& other);
    ~CmdMergeQueries() override;

    // There is no text form: null.
    static Veltrane::Command* Create(const char* text);
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;

protected:
    virtual bool PrepareQueriesForMerge(Veltrane::Query* target, Veltrane::OrdCollection& mergees);
    virtual void MergeQueries(Veltrane::Query* target, Veltrane::OrdCollection& mergees);

private:
    bool GetApplicableQueries(Veltrane::TreeRoot* root, Veltrane::Query*& target, Veltrane::OrdCollection& mergees);
    bool GetSpecifiedQueries(Veltrane::TreeRoot* root, Veltrane::Query*& target, Veltrane::OrdCollection& mergees);

    Veltrane::OIV target_;
    Veltrane::OIV::Array mergees_;
    bool specified_ = false;
};

} // namespace Veltrane_Commands
