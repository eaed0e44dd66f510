#pragma once
// The value common to every target: the first value taken starts it, each later one must equal
// it (or be close enough, with a comparison of the caller's), else the value is not shared.
// `shared` is false until a value is taken, so "no targets" and "targets disagree" both leave
// the command's setting undefined.
namespace Veltrane_Commands::detail {

template <class T>
struct SharedValue {
    T value{};
    bool seen = false;
    bool shared = false;

    void Take(const T& v)
    {
        Take(v, [](const T& a, const T& b) { return a == b; });
    }
    template <class Equal>
    void Take(const T& v, Equal equal)
    {
        if (!seen) {
            Start(v);
            return;
        }
        if (shared && !equal(value, v)) shared = false;  // an unordered value never agrees
    }
    // Explicit first and later values, for loops that treat the first target apart.
    void Start(const T& v)
    {
        value = v;
        seen = shared = true;
    }
    void Meet(const T& v)
    {
        if (!(value == v)) shared = false;
    }
};

} // namespace Veltrane_Commands::detail
