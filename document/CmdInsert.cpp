/*
 * Puts outside content into a document's tree, either the whole forest of another document or a
 * single detached node. For a document, Do obtains a source it may consume, moves the top-level
 * children across, prunes surplus cursors, and then settles the view and the update hint. For a
 * node, Do hands the node to the tree and stores a copy of it in data shared by the command's
 * copies, so the next run has a node to insert. Ownership changes hands during both runs, so the
 * order of the steps matters.
 */
#include "document/CmdInsert.h"

#include <map>
#include <vector>

#include "document/CmdFitView.h"
#include "framework/detail/CommandSupport.h"
#include "platform/model/annotation/Labels.h"
#include "platform/model/molecules/TreeCopy.h"

namespace Veltrane_Commands {

using Veltrane::ChemDoc;
using Veltrane::Command;
using Veltrane::TreeNode;
using Veltrane::TreeRoot;
using detail::RootOf;

namespace {

// Of the point cursors sharing a role, the first one met and as many more as its index minus 1
// stay; cursors without a role stay.
void RemoveDuplicatePointCursors(TreeRoot* root)
{
    // Maps a role to how many more of its cursors may stay. A first cursor with index 3 stores 2,
    // so two more stay and a fourth is surplus; an index of 1 or less keeps the first alone.
    std::map<CString, int> remaining;
    // Collected first and deleted after the loop, because deleting a child here would change the
    // list being walked.
    std::vector<TreeNode*> surplus;
    for (TreeNode* child : root->GetChildren()) {
        const auto* cursor = ModelCast<Veltrane::PointCursor>(child);
        CString role;
        int index = 0;
        if (!cursor || !cursor->GetCursorRole(role, index)) continue;
        const auto it = remaining.find(role);
        if (it == remaining.end()) remaining.emplace(role, index - 1);
        else if (it->second > 0) --it->second;
        else surplus.push_back(child);
    }
    TreeNode::DeleteSubtrees(surplus);
}

} // namespace

// ---------------------------------------------------------------- CmdInsertMoleculeData

CmdInsertMoleculeData::CmdInsertMoleculeData() = default;

CmdInsertMoleculeData::CmdInsertMoleculeData(ChemDoc* data, bool fitView, bool third, bool adoptView)
    : takenData_(data), fitView_(fitView), adoptView_(adoptView), third_(third)
{
}

CmdInsertMoleculeData::CmdInsertMoleculeData(const ChemDoc& data, bool fitView, bool third, bool adoptView)
    : copiedData_(CopyMoleculeData(data)), fitView_(fitView), adoptView_(adoptView), third_(third)
{
}

CmdInsertMoleculeData::CmdInsertMoleculeData(const CmdInsertMoleculeData& other)
    : Command(other), fitView_(other.fitView_), adoptView_(other.adoptView_), third_(other.third_)
{
    // A copied command holds its own copy in copiedData_, even where the other command took its
    // document over, so each destructor deletes different documents.
    if (other.copiedData_) copiedData_ = CopyMoleculeData(*other.copiedData_);
    else if (other.takenData_) copiedData_ = CopyMoleculeData(*other.takenData_);
}

CmdInsertMoleculeData::~CmdInsertMoleculeData()
{
    delete copiedData_;
    delete takenData_;
}

// Leaves the target as it is; a memberwise copy would have two commands deleting the same
// documents.
CmdInsertMoleculeData& CmdInsertMoleculeData::operator=(const CmdInsertMoleculeData&) { return *this; }

ChemDoc* CmdInsertMoleculeData::CopyMoleculeData(const ChemDoc& source)
{
    try {
        // Until release() the unique_ptr owns the new document, so an exception on the way frees
        // it and the caller gets null.
        auto copy = std::make_unique<ChemDoc>(&source);
        const TreeRoot* from = source.GetTreeRoot();
        TreeRoot* to = copy->GetTreeRoot();
        // One copy of the whole forest, so that references between top-level objects (a monitor
        // of atoms in a molecule, a group) hold in the copy.
        if (from && to)
            if (std::unique_ptr<TreeNode> made{from->TreeCopy(source.GetModelId(), {})}) to->AppendChildrenOf(made.get());
        return copy.release();
    } catch (...) {
        return nullptr;
    }
}

ChemDoc* CmdInsertMoleculeData::GetMoleculeData()
{
    // A taken document is handed out once without copying, and the caller then owns it. A kept
    // document is copied for each call, so the command can run again.
    if (takenData_) {
        ChemDoc* data = takenData_;
        takenData_ = nullptr;
        return data;
    }
    return copiedData_ ? CopyMoleculeData(*copiedData_) : nullptr;
}

Command::UpdateHint CmdInsertMoleculeData::GetUpdateHint() const { return updateHint_; }
bool CmdInsertMoleculeData::HasCheckpoint() const { return true; }
bool CmdInsertMoleculeData::DisplayWaitCursor(ChemDoc*) { return true; }
Command* CmdInsertMoleculeData::Copy() const { return new CmdInsertMoleculeData(*this); }
CString CmdInsertMoleculeData::GetName() const { return "Insert Molecule Data"; }

bool CmdInsertMoleculeData::Do(ChemDoc* doc)
{
    TreeRoot* root = RootOf(doc);
    if ((!takenData_ && !copiedData_) || !root) return false;
    std::unique_ptr<ChemDoc> source(GetMoleculeData());
    if (!source) return false;
    // Read before the move, since afterwards the root also holds the inserted children. The
    // source's child count is read early for the same reason.
    const bool wasEmpty = root->GetNumChildren() < 1;
    TreeRoot* from = source->GetTreeRoot();
    const bool sourceHadChildren = from && from->GetNumChildren() > 0;
    const Common::AnyType importIntoValue = doc->GetDynamicProperty("ImportInto");
    // A property that is absent or not a bool counts as false.
    const bool importInto = importIntoValue.Is<bool>() && importIntoValue.Get<bool>();
    if (from) {
        // A snapshot: a child that cannot move stays behind and goes with the source.
        const std::vector<TreeNode*> children(from->GetChildren());
        for (TreeNode* child : children) {
            // Into an empty document (or not into one) the moved objects are not new to the host.
            if (!importInto || wasEmpty) {
                child->ClearHint(HintTreeStructure);
                ForEachNodeBelow(child, [](TreeNode* n) {
                    n->ClearHint(HintTreeStructure);
                    return true;
                });
            }
            child->SetParent(root);
        }
    }
    // Starts the hint afresh for this run; the view steps below add their bits to it.
    updateHint_ = sourceHadChildren ? unsigned(HintContent) : 0u;
    RemoveDuplicatePointCursors(root);
    // Adopting the source's view takes precedence over fitting, so an insertion into an empty
    // document doesn't fit even when fitView_ is set.
    if (adoptView_ || wasEmpty) {
        Veltrane::DataModelOptions options{Ostrel::ObjectId()};
        source->GetOptions(options);
        if (importInto)
            doc->MergeOptions(options);
        else
            doc->SetOptions(options, true);
        updateHint_ |= HintViewOptions;
        doc->SetMatrix(source->GetMatrix(), true);
        doc->SetViewSize(source->GetViewSize());
        updateHint_ |= HintViewTransform;
        if (importInto)
            doc->MergeTableLayout(*source);
        else
            doc->CopyTableLayout(*source);
    } else if (fitView_) {
        // The nested command's own hint is merged in, so that callers of GetUpdateHint also learn
        // of the view change.
        CmdFitView fit;
        fit.Execute(doc);
        updateHint_ |= fit.GetUpdateHint();
    }
    return true;
}

// ---------------------------------------------------------------- CmdInsertObject

CmdInsertObject::ObjectData::~ObjectData()
{
    if (ownsNode) delete node;
}

CmdInsertObject::CmdInsertObject() = default;

CmdInsertObject::CmdInsertObject(const Veltrane::OIV& parent, TreeNode* node)
    : parentRef_(parent), objectData_(std::make_shared<ObjectData>())
{
    // ownsNode stays false here: destroying a command that hasn't run leaves the node to the
    // caller.
    objectData_->node = node;
}

// Copies share one ObjectData, so a run of one copy changes the node that the others insert next.
CmdInsertObject::CmdInsertObject(const CmdInsertObject& other) = default;
CmdInsertObject::~CmdInsertObject() = default;
CmdInsertObject& CmdInsertObject::operator=(const CmdInsertObject&) { return *this; }

bool CmdInsertObject::DisplayWaitCursor(ChemDoc*) { return true; }
Command* CmdInsertObject::Copy() const { return new CmdInsertObject(*this); }
CString CmdInsertObject::GetName() const { return "Insert Object"; }

bool CmdInsertObject::Do(ChemDoc* doc)
{
    TreeRoot* root = RootOf(doc);
    if (!root) return false;
    auto* parent = ModelCast<TreeNode>(parentRef_.GetObjectA(root));
    // A node already under this parent is refused.
    if (!parent || !objectData_ || !objectData_->node || objectData_->node->GetParent() == parent) return false;
    TreeNode* node = objectData_->node;
    // Must be read before SetParent, after which the root is no longer empty.
    const bool emptyRoot = parent == root && root->GetNumChildren() == 0;
    if (!node->SetParent(parent)) return false;
    // Cleared before any further step, so that an exception in the fit can't make ObjectData
    // delete a node the tree holds.
    objectData_->ownsNode = false;   // the tree owns it now
    if (emptyRoot) {
        CmdFitView fit;
        fit.Execute(doc);
    }
    // The next run inserts this copy, which belongs to ObjectData until then. If the copy is null,
    // that run returns false.
    objectData_->node = node->TreeCopy(root->GetModelId(), {});
    objectData_->ownsNode = true;
    return true;
}

CmdInsertMolecule::~CmdInsertMolecule() = default;
Command* CmdInsertMolecule::Copy() const { return new CmdInsertMolecule(*this); }
CString CmdInsertMolecule::GetName() const { return "Insert Molecule"; }

} // namespace Veltrane_Commands
