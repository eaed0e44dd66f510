#pragma once
#include <string>
#include <vector>

#include "platform/model/core/Command.h"

// Makes a command from the text that follows its keyword on a script line; null when the text
// does not fit. The caller owns the command.
typedef Veltrane::Command* (*CommandFactory)(const char* text);

struct CommandRegistryEntry {
    const char* keyword;  // the class name without "Cmd"
    CommandFactory factory;
};

// The script keywords the host knows, each with its command class's text factory.
class CommandRegistry {
public:
    // The factory of a keyword (exact, case-sensitive match), or null when unknown.
    static CommandFactory Find(const std::string& keyword);
    static const std::vector<CommandRegistryEntry>& GetEntries();
};
