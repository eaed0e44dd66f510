#pragma once
// Process-wide switches of the application that commands read.

namespace Common {

// Whether stored conformations are kept offline (animations then play them by id); off by
// default.
bool UseOfflineConformation();
void SetUseOfflineConformation(bool on);

} // namespace Common
