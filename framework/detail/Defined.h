#pragma once
// A setting that a command may leave undefined: the value and whether it was given. A command
// changes only what is defined; the value stays readable (and keeps its last value) when the
// setting is undefined again. Plain data, so a command's copies and assignments can be defaulted.
namespace Veltrane_Commands::detail {

template <class T>
class Defined {
public:
    Defined() = default;
    // Undefined, with `initial` as the value the getter gives until one is set.
    explicit Defined(const T& initial) : value_(initial) {}

    const T& Get() const { return value_; }
    bool IsDefined() const { return defined_; }
    void Set(const T& value)
    {
        value_ = value;
        defined_ = true;
    }
    void Undefine() { defined_ = false; }
    // The value when defined, else `fallback`.
    const T& Or(const T& fallback) const { return defined_ ? value_ : fallback; }

private:
    T value_{};
    bool defined_ = false;
};

} // namespace Veltrane_Commands::detail
