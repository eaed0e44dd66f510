#pragma once

namespace Common {

class PerformanceTimer {
public:
    // Seconds on a monotonic clock (std::chrono::steady_clock) from an arbitrary origin.
    static double GetTime();
};

} // namespace Common
