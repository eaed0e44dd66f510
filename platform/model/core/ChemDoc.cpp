/*
 * Builds a document around its own model id and tree root, runs commands on it and records each
 * run. Nested runs share one history and one depth counter. A document made without a root still
 * answers queries, with a default id or point.
 */
#include "platform/model/core/ChemDoc.h"

#include "platform/model/core/Command.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/molecules/Molecule.h"
#include "platform/model/core/TreeRoot.h"

namespace Veltrane {

namespace {
uint16_t NextModelId()
{
    static uint16_t next = 1;
    uint16_t id = next++;
    // After 0xFFFE comes 1, so 0 and 0xFFFF are never handed out, and ids repeat after 65534
    // documents.
    if (next == 0xFFFF) next = 1;   // 0xFFFF is reserved for checkpoints
    return id;
}
} // namespace

ChemDoc::ChemDoc() : modelId_(NextModelId()), root_(std::make_unique<TreeRoot>(modelId_)) {}

ChemDoc::ChemDoc(NoRoot) : modelId_(NextModelId()) {}

ChemDoc::ChemDoc(const ChemDoc* source) : ChemDoc()
{
    if (!source) return;
    matrix_ = source->matrix_;
    viewSize_ = source->viewSize_;
    options_ = source->options_;
    table_ = source->table_;
}

ChemDoc::~ChemDoc() = default;

Ostrel::ObjectId ChemDoc::GetTreeRootId() const
{
    return root_ ? root_->GetObjectId() : Ostrel::ObjectId();
}

Geometry::Point3d ChemDoc::GetCenterOfGeometry() const
{
    Geometry::Point3d sum;
    int count = 0;
    if (root_) {
        DescendentIterator atoms(root_.get(), Atom::classType);
        while (Object* atom = atoms.GetNext()) {
            sum += static_cast<Atom*>(atom)->GetXYZ();
            ++count;
        }
    }
    return count ? sum / double(count) : sum;
}

// A step is recorded once Do has returned or thrown, so a nested command at depth 1 stands before
// its outer one at depth 0.
bool ChemDoc::ApplyCommand(Command& command)
{
    int depth = applyDepth_++;
    bool ok = false;
    try {
        ok = command.Do(this);
    } catch (...) {
        --applyDepth_;
        history_.push_back(CommandStep{command.GetName(), false, command.GetUpdateHint(), depth});
        throw;
    }
    --applyDepth_;
    history_.push_back(CommandStep{command.GetName(), ok, command.GetUpdateHint(), depth});
    return ok;
}

} // namespace Veltrane
