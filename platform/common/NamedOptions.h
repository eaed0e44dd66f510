#pragma once
// Common::NamedOptions: the process-wide store of named options (booleans and strings).
#include <map>
#include <string>
#include <variant>

namespace Common {

class NamedOptions {
public:
    static NamedOptions& Instance();

    void SetBool(const std::string& name, bool value);
    // The default when the option is missing or is not a boolean.
    bool GetBool(const std::string& name, bool defaultValue) const;
    void SetString(const std::string& name, const std::string& value);
    // The default when the option is missing or is not a string.
    std::string GetString(const std::string& name, const std::string& defaultValue = std::string()) const;

    bool Has(const std::string& name) const;
    bool Remove(const std::string& name);  // true when the option existed
    void Clear();

private:
    NamedOptions() = default;

    std::map<std::string, std::variant<bool, std::string>> options_;
};

} // namespace Common
