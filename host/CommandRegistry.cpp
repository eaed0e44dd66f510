/*
 * Gathers the keyword lists of the families into one table and finds factories in it by keyword.
 * The table and the map over it are function-local statics built on first use, so a lookup made
 * during static initialisation elsewhere still finds them filled.
 */
#include "host/CommandRegistry.h"

#include <unordered_map>

#include "VeltraneCommands.h"
#include "host/adapters/Adapters.h"

using namespace Veltrane_Commands;

namespace {

// Every family's keywords, from the family's own list.
const std::vector<CommandRegistryEntry>& Entries()
{
// The lambda captures nothing, so it converts to a plain function pointer, and its return type
// turns any command class pointer into the base pointer.
#define VELTRANE_FACTORY(keyword, factory) \
    {#keyword, [](const char* text) -> Veltrane::Command* { return factory(text); }},
#define VELTRANE_ADAPTER(keyword, function) {#keyword, &VhostAdapters::function},
    static const std::vector<CommandRegistryEntry> entries = {
#include "host/Families.inc"
    };
#undef VELTRANE_FACTORY
#undef VELTRANE_ADAPTER
    return entries;
}

const std::unordered_map<std::string, CommandFactory>& FactoryMap()
{
    static const std::unordered_map<std::string, CommandFactory> map = [] {
        std::unordered_map<std::string, CommandFactory> byKeyword;
        // emplace keeps the first entry when a keyword occurs twice.
        for (const CommandRegistryEntry& entry : Entries()) byKeyword.emplace(entry.keyword, entry.factory);
        return byKeyword;
    }();
    return map;
}

} // namespace

CommandFactory CommandRegistry::Find(const std::string& keyword)
{
    const auto& map = FactoryMap();
    const auto it = map.find(keyword);
    return it == map.end() ? nullptr : it->second;
}

const std::vector<CommandRegistryEntry>& CommandRegistry::GetEntries()
{
    return Entries();
}
