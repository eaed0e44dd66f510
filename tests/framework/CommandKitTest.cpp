/*
 * Checks small helpers on their own: a value that remembers whether it was set, a fold that tells
 * whether a series of values agrees, and scope guards that undo their effect on destruction. Each
 * test builds its helper on the stack and reads its state directly. The guard test uses a local
 * target that keeps a balance of disable and enable calls, so an unmatched call shows up as a
 * nonzero number.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "framework/detail/Defined.h"
#include "framework/detail/Guards.h"
#include "framework/detail/SharedValue.h"

using Veltrane_Commands::detail::Defined;
using Veltrane_Commands::detail::EventsHeldBack;
using Veltrane_Commands::detail::FlagGuard;
using Veltrane_Commands::detail::SharedValue;

TEST(CommandKit, DefinedKeepsItsValueAndFlagThroughCopies)
{
    Defined<float> size(0.5f);
    // A constructor argument is only a default: Get returns 0.5, but Or passes it over for its own
    // fallback, 2.0, until Set raises the flag.
    EXPECT_FALSE(size.IsDefined());
    EXPECT_EQ(size.Get(), 0.5f);
    EXPECT_EQ(size.Or(2.0f), 2.0f);
    size.Set(1.25f);
    Defined<float> copy = size;
    size.Undefine();
    EXPECT_TRUE(copy.IsDefined());
    EXPECT_EQ(copy.Get(), 1.25f);
    EXPECT_FALSE(size.IsDefined());
    EXPECT_EQ(size.Get(), 1.25f);  // undefining keeps the value readable
}

TEST(CommandKit, SharedValueAgreesOnlyWhenEveryValueDoes)
{
    SharedValue<int> none;
    EXPECT_FALSE(none.seen);
    EXPECT_FALSE(none.shared);

    SharedValue<int> same;
    for (int v : {3, 3, 3}) same.Take(v);
    EXPECT_TRUE(same.shared);
    EXPECT_EQ(same.value, 3);

    SharedValue<int> differ;
    for (int v : {3, 4, 3}) differ.Take(v);
    EXPECT_TRUE(differ.seen);
    EXPECT_FALSE(differ.shared);

    auto close = [](float a, float b) { return std::fabs(a - b) <= 0.01f; };
    SharedValue<float> sizes;
    // 1.005 and 0.996 each lie within 0.005 of the first value, inside the 0.01 tolerance.
    for (float v : {1.0f, 1.005f, 0.996f}) sizes.Take(v, close);
    EXPECT_TRUE(sizes.shared);
    EXPECT_EQ(sizes.value, 1.0f);  // the first value is the answer

    SharedValue<double> unordered;
    // NaN is unequal even to itself, so two of them count as disagreement under the default
    // comparison.
    unordered.Take(std::numeric_limits<double>::quiet_NaN());
    unordered.Take(std::numeric_limits<double>::quiet_NaN());
    EXPECT_FALSE(unordered.shared);
}

namespace {

struct EventTarget {
    int disabled = 0;
    int dirtied = 0;
    void DisableEvents() { ++disabled; }
    void EnableEvents() { --disabled; }
    void MarkDirty(bool) { ++dirtied; }
};

} // namespace

TEST(CommandKit, GuardsCloseTheirBracketsWhenAnExceptionPasses)
{
    bool busy = false;
    EventTarget target;
    try {
        const FlagGuard guard(busy);
        // Locals are destroyed in reverse order while the exception unwinds, so events are enabled
        // again before busy is cleared.
        const EventsHeldBack<EventTarget> held(&target);
        EXPECT_TRUE(busy);
        EXPECT_EQ(target.disabled, 1);
        throw std::runtime_error("fails half way");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(busy);
    EXPECT_EQ(target.disabled, 0);
    // The body never calls MarkDirty, so the single call comes from the guard.
    EXPECT_EQ(target.dirtied, 1);
    const EventsHeldBack<EventTarget> nothing(nullptr);  // no target: nothing to hold
}
