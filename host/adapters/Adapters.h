#pragma once
// Host adapters: script readers for commands that have no text factory of their own. Each reads
// a script line and calls the command's typed constructor; the command classes stay as they are.
// Every family's Keywords.inc names its adapters; they are declared here from those lists and
// defined in host/adapters/, one source per family.
#include "platform/model/core/Command.h"

namespace VhostAdapters {
#define VELTRANE_FACTORY(keyword, factory)
#define VELTRANE_ADAPTER(keyword, function) Veltrane::Command* function(const char* text);
#include "host/Families.inc"
#undef VELTRANE_FACTORY
#undef VELTRANE_ADAPTER
} // namespace VhostAdapters
