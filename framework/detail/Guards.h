#pragma once
// Guards for the brackets a command opens around its work, so that an exception passing
// through leaves them closed as a normal return does.
namespace Veltrane_Commands::detail {

// Sets a flag for the life of the guard, then gives it back the value it had.
class FlagGuard {
public:
    explicit FlagGuard(bool& flag, bool value = true) : flag_(flag), saved_(flag) { flag_ = value; }
    ~FlagGuard() { flag_ = saved_; }
    FlagGuard(const FlagGuard&) = delete;
    FlagGuard& operator=(const FlagGuard&) = delete;

private:
    bool& flag_;
    bool saved_;
};

// Holds back the events of `target` (null: nothing to hold) while objects it watches change:
// DisableEvents now; MarkDirty(false), so that it works itself out again, and EnableEvents
// when the guard goes.
template <class Target>
class EventsHeldBack {
public:
    explicit EventsHeldBack(Target* target) : target_(target)
    {
        if (target_) target_->DisableEvents();
    }
    ~EventsHeldBack()
    {
        if (!target_) return;
        target_->MarkDirty(false);
        target_->EnableEvents();
    }
    EventsHeldBack(const EventsHeldBack&) = delete;
    EventsHeldBack& operator=(const EventsHeldBack&) = delete;

private:
    Target* target_;
};

} // namespace Veltrane_Commands::detail
