#include "framework/CommandWithUpdateHint.h"

namespace Veltrane_Commands {

CommandWithUpdateHint::CommandWithUpdateHint(const CommandWithUpdateHint& other)
    : Command(other), updateHint_(other.updateHint_)
{
}

CommandWithUpdateHint::~CommandWithUpdateHint() = default;

// Copies nothing, neither the hint nor the base command's state.
CommandWithUpdateHint& CommandWithUpdateHint::operator=(const CommandWithUpdateHint&)
{
    return *this;
}

Veltrane::Command::UpdateHint CommandWithUpdateHint::GetUpdateHint() const
{
    return updateHint_;
}

} // namespace Veltrane_Commands
