/*
 * Reads the steady clock as fractional seconds; only the difference between two readings is
 * meaningful.
 */
#include "platform/common/PerformanceTimer.h"

#include <chrono>

namespace Common {

double PerformanceTimer::GetTime() {
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration<double>(since).count();
}

} // namespace Common
