/*
 * Gives each document a model id, creates its tree root unless NoRoot is used, and records every
 * command run through ApplyCommand, including failed ones.
 */
#include "platform/model/ChemDoc.h"

#include "platform/model/Command.h"
#include "platform/model/TreeRoot.h"

namespace Veltrane {

namespace {
uint16_t NextModelId()
{
    static uint16_t next = 1;
    uint16_t id = next++;
    // Wrapping to 1 also keeps 0 unused; ids repeat after 65534 documents.
    if (next == 0xFFFF) next = 1;   // 0xFFFF is reserved for checkpoints
    return id;
}
} // namespace

ChemDoc::ChemDoc() : modelId_(NextModelId()), root_(std::make_unique<TreeRoot>(modelId_)) {}

ChemDoc::ChemDoc(NoRoot) : modelId_(NextModelId()) {}

ChemDoc::~ChemDoc() = default;

Ostrel::ObjectId ChemDoc::GetTreeRootId() const
{
    return root_ ? root_->GetObjectId() : Ostrel::ObjectId();
}

bool ChemDoc::ApplyCommand(Command& command)
{
    // A command applied from within another gets a depth one higher and enters the history first,
    // because steps are added on completion.
    int depth = applyDepth_++;
    bool ok = false;
    try {
        ok = command.Execute(this);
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
