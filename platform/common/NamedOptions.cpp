/*
 * Keeps the options in one map from name to a variant, shared by the whole process through
 * Instance. A name has a single entry for both kinds, so setting it with the other type replaces
 * the old value and its type.
 */
#include "platform/common/NamedOptions.h"

namespace Common {

NamedOptions& NamedOptions::Instance() {
    static NamedOptions instance;
    return instance;
}

void NamedOptions::SetBool(const std::string& name, bool value) { options_[name] = value; }

bool NamedOptions::GetBool(const std::string& name, bool defaultValue) const {
    const auto found = options_.find(name);
    if (found == options_.end())
        return defaultValue;
    // get_if gives null for the other alternative, so a string stored under this name leads to the
    // default and not to an exception.
    const bool* value = std::get_if<bool>(&found->second);
    return value ? *value : defaultValue;
}

void NamedOptions::SetString(const std::string& name, const std::string& value) { options_[name] = value; }

std::string NamedOptions::GetString(const std::string& name, const std::string& defaultValue) const {
    const auto found = options_.find(name);
    if (found == options_.end())
        return defaultValue;
    const std::string* value = std::get_if<std::string>(&found->second);
    return value ? *value : defaultValue;
}

bool NamedOptions::Has(const std::string& name) const { return options_.count(name) != 0; }

bool NamedOptions::Remove(const std::string& name) { return options_.erase(name) != 0; }

void NamedOptions::Clear() { options_.clear(); }

} // namespace Common
