/*
 * Merges several queries into a single target by moving their children under it and deleting the
 * emptied queries. Do first settles who takes part: from the stored target and mergees when the
 * command was constructed with them, otherwise from the applicable queries of the document. Both
 * lookups reject a query nested with the target and hand out their results only on success.
 * PrepareQueriesForMerge can still refuse before MergeQueries changes the tree, so in this class a
 * failed run leaves the queries as they were.
 */
#include "queries/CmdMergeQueries.h"

#include <unordered_set>

#include "framework/detail/CommandSupport.h"
#include "platform/model/core/Collections.h"
#include "platform/model/queries/Queries.h"

namespace Veltrane_Commands {

using namespace Veltrane;
using detail::ModelCast;
using detail::RootOf;

namespace {
const char* const ErrorNoQueries = "No queries to merge";
const char* const ErrorNotQuery = "Mergee object is not a query";
const char* const ErrorNotIndependent = "Queries are not independent";

// Looks both ways, because either query could be the one that contains the other.
bool Nested(const Query* a, const Query* b) { return a->HasAncestor(b) || b->HasAncestor(a); }
} // namespace

// Setting specified_ makes Do resolve the stored ids. It stays true for an empty mergee array as
// well, which then fails with ErrorNoQueries and does not fall back to the applicable queries.
CmdMergeQueries::CmdMergeQueries(const OIV& target, const OIV& mergee) : target_(target), specified_(true)
{
    mergees_.Add(mergee);
}

CmdMergeQueries::CmdMergeQueries(const OIV& target, const OIV::Array& mergees)
    : target_(target), mergees_(mergees), specified_(true)
{
}

CmdMergeQueries::CmdMergeQueries(const CmdMergeQueries& other) = default;

CmdMergeQueries& CmdMergeQueries::operator=(const CmdMergeQueries& other)
{
    if (this != &other) {
        target_ = other.target_;
        mergees_ = other.mergees_;
        specified_ = other.specified_;
    }
    return *this;
}

CmdMergeQueries::~CmdMergeQueries() = default;

Command* CmdMergeQueries::Create(const char*) { return nullptr; }

Command* CmdMergeQueries::Copy() const { return new CmdMergeQueries(*this); }

CString CmdMergeQueries::GetName() const { return "Merge Queries"; }

bool CmdMergeQueries::IsSuitable(const ChemDoc* doc) const
{
    const TreeRoot* root = RootOf(doc);
    return root && root->CheckTypeApplicable(Query::classType, 2, 0x7FFFFFFF, 0);
}

// The outputs are cleared first and filled only after every query has been checked, so a false
// return leaves a null target and no mergees. With applicable queries A, B and C, the target
// becomes A and the mergees B and C.
bool CmdMergeQueries::GetApplicableQueries(TreeRoot* root, Query*& target, OrdCollection& mergees)
{
    mergees.RemoveAll();
    target = nullptr;
    OrdCollection queries;
    root->GetApplicableObjects(queries, Query::classType, false);
    if (queries.GetSize() < 2) {
        SetErrorMessage(ErrorNoQueries);
        return false;
    }
    Query* first = ModelCast<Query>(queries.GetAt(0));
    for (int i = 1; i < queries.GetSize(); ++i) {
        const auto* q = ModelCast<Query>(queries.GetAt(i));
        // Nested queries would move the target into itself or delete it with a mergee.
        if (!q || Nested(q, first)) {
            SetErrorMessage(ErrorNotIndependent);
            return false;
        }
    }
    target = first;
    for (int i = 1; i < queries.GetSize(); ++i) mergees.Add(queries.GetAt(i));
    return true;
}

bool CmdMergeQueries::GetSpecifiedQueries(TreeRoot* root, Query*& target, OrdCollection& mergees)
{
    mergees.RemoveAll();
    target = nullptr;
    auto* resolved = ModelCast<Query>(target_.GetObjectA(root, Query::classType));
    if (!resolved || mergees_.GetSize() == 0) {
        SetErrorMessage(ErrorNoQueries);
        return false;
    }
    // Seeding the set with the target means a mergee that is the target itself is skipped like a
    // duplicate, before the nesting test. Target A with mergees B, A, B picks just B.
    std::unordered_set<const Query*> taken = {resolved};
    OrdCollection picked;
    for (int i = 0; i < mergees_.GetSize(); ++i) {
        auto* mergee = ModelCast<Query>(mergees_[i].GetObjectA(root, Query::classType));
        if (!mergee) {
            SetErrorMessage(ErrorNotQuery);
            return false;
        }
        if (!taken.insert(mergee).second) continue;
        if (Nested(mergee, resolved)) {
            SetErrorMessage(ErrorNotIndependent);
            return false;
        }
        picked.Add(mergee);
    }
    // Reached when each stored mergee resolved to the target, so nothing is left to merge.
    if (picked.GetSize() == 0) {
        SetErrorMessage(ErrorNoQueries);
        return false;
    }
    target = resolved;
    mergees.Add(picked);
    return true;
}

// Hook for derived commands: returning false ends Do before any child is moved. The base accepts
// every set.
bool CmdMergeQueries::PrepareQueriesForMerge(Query*, OrdCollection&) { return true; }

void CmdMergeQueries::MergeQueries(Query* target, OrdCollection& mergees)
{
    // Each mergee is emptied before any is deleted, so a mergee lying inside another one moves out
    // to the target and does not die with its parent. The inner loop takes child 0 each time
    // because SetParent removes it from the mergee and the next child slides into its place.
    for (int i = 0; i < mergees.GetSize(); ++i) {
        auto* mergee = ModelCast<Query>(mergees.GetAt(i));
        if (!mergee) continue;
        while (mergee->GetNumChildren() > 0) mergee->GetChild(0)->SetParent(target);
    }
    mergees.DeleteObjects();
    // The tools see the target alone: the deleted mergees are gone.
    OrdCollection merged;
    merged.Add(target);
    QueryTools::MergeQueries(merged, nullptr);
}

bool CmdMergeQueries::Do(ChemDoc* doc)
{
    TreeRoot* root = RootOf(doc);
    if (!root) return false;
    Query* target = nullptr;
    OrdCollection mergees;
    if (!(specified_ ? GetSpecifiedQueries(root, target, mergees) : GetApplicableQueries(root, target, mergees)))
        return false;
    if (!PrepareQueriesForMerge(target, mergees)) return false;
    MergeQueries(target, mergees);
    // Set after the merge, so a failed run does not announce a content change.
    SetUpdateHint(HintContent);
    return true;
}

} // namespace Veltrane_Commands
