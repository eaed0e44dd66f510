/*
 * Backs the switch with one file-local flag that lasts for the process.
 */
#include "platform/common/Switches.h"

namespace Common {

namespace {
bool useOfflineConformation = false;
}

bool UseOfflineConformation() { return useOfflineConformation; }
void SetUseOfflineConformation(bool on) { useOfflineConformation = on; }

} // namespace Common
