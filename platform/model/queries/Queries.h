#pragma once
// Pharmacophore queries as the tree holds them: a query node, the operator nodes below it that
// combine features, and the standard feature kinds.
#include "platform/model/core/Collections.h"
#include "platform/model/core/Geometric.h"

namespace Veltrane {

class Query : public TreeNode {
    VELTRANE_MODEL_CLASS(Query)
public:
    explicit Query(TreeNode* parent = nullptr) : TreeNode(parent) {}
};

// An operator of a query. Its kind: 2 and 3 are the combining kinds (3: the first child
// operator is the one the others refine), 6 the plain operator new queries start with.
class QueryOp : public TreeNode {
    VELTRANE_MODEL_CLASS(QueryOp)
public:
    explicit QueryOp(TreeNode* parent = nullptr, int op = 6) : TreeNode(parent), op_(op) {}
    int GetOp() const { return op_; }
    void SetOp(int op) { op_ = op; }
    // The child operators in child order, appended to `out`; returns how many.
    int GetChildOperators(BaseCollection& out) const;

private:
    int op_;
};

class Feature : public Geometric3d {
    VELTRANE_MODEL_CLASS(Feature)
public:
    explicit Feature(TreeNode* parent = nullptr) : Geometric3d(parent) {}
};

#define VELTRANE_FEATURE(Name)                                              \
    class Name : public Feature {                                           \
        VELTRANE_MODEL_CLASS(Name)                                          \
    public:                                                                 \
        explicit Name(TreeNode* parent = nullptr) : Feature(parent) {}      \
    };
VELTRANE_FEATURE(AcceptorFeature)
VELTRANE_FEATURE(DonorFeature)
VELTRANE_FEATURE(RingAromaticFeature)
VELTRANE_FEATURE(ShapeFeature)
VELTRANE_FEATURE(PointObjectFeature)
#undef VELTRANE_FEATURE

} // namespace Veltrane
