/*
 * Holds an interruption request that polling does not clear; progress calls do nothing.
 */
#include "platform/utils/Feedback.h"

namespace Veltrane {

Feedback::~Feedback() = default;

void Feedback::Start(int) {}

void Feedback::Finished() {}

bool Feedback::CheckInterrupted()
{
    return interruptRequested_;
}

} // namespace Veltrane
