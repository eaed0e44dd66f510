#pragma once
#include "platform/model/core/Command.h"

namespace Veltrane_Commands {

// Base of the commands that work out their update hint while they run.
// Assignment keeps the target's hint: a command assigned from another reports what its own run
// changed, not what the source's run did.
class CommandWithUpdateHint : public Veltrane::Command {
public:
    CommandWithUpdateHint() = default;
    CommandWithUpdateHint(const CommandWithUpdateHint& other);
    ~CommandWithUpdateHint() override;
    CommandWithUpdateHint& operator=(const CommandWithUpdateHint& other);

    UpdateHint GetUpdateHint() const override;

    void AddUpdateHint(unsigned bits) { updateHint_ |= bits; }
    void RemoveUpdateHint(unsigned bits) { updateHint_ &= ~bits; }
    void SetUpdateHint(unsigned hint) { updateHint_ = hint; }
    void ClearUpdateHint() { updateHint_ = 0; }

private:
    unsigned updateHint_ = 0;
};

} // namespace Veltrane_Commands
