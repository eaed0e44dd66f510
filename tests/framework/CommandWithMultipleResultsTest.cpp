/*
 * Exercises a command base that keeps a list of boolean results, a feedback context that creates
 * feedback objects and can clone itself, and a collector of named task times. The Results subclass
 * opens up the calls that change the list and reads it back as a vector, so that whole lists can
 * be compared. The timing tests take clock readings around the collector's calls and check bounds,
 * because exact durations differ from run to run.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/CommandWithMultipleResults.h"
#include "platform/common/PerformanceTimer.h"

using Veltrane_Commands::CommandWithMultipleResults;
using Veltrane_Commands::FeedbackContext;
using Veltrane_Commands::TaskTimesCollector;

namespace {

// Overrides nothing, so the tests see the base class's own behaviour.
class Results : public CommandWithMultipleResults {
public:
    using CommandWithMultipleResults::AddResult;
    using CommandWithMultipleResults::ClearResults;
    using CommandWithMultipleResults::SetResult;
    using CommandWithMultipleResults::SetResultCount;

    // Returns the flags as a std::vector so that EXPECT_EQ can compare length, order and values in
    // one step. The list is seeded before the call: if GetAllResults appended, the comparisons
    // would see an extra leading true.
    std::vector<bool> All() const
    {
        CArray<bool, bool> flags;
        flags.Add(true);  // replaced, not appended to
        GetAllResults(flags);
        std::vector<bool> out;
        for (int i = 0; i < flags.GetSize(); ++i) out.push_back(flags[i]);
        return out;
    }
};

TEST(CommandWithMultipleResults, OutOfRangeIndexesAnswerFalse)
{
    Results results;
    EXPECT_FALSE(results.GetResult(0));
    results.AddResult(true);
    results.AddResult(true);
    EXPECT_TRUE(results.GetResult(1));
    EXPECT_FALSE(results.GetResult(-1));
    // The count, 2 here, is the first index past the end, where an off-by-one check would show.
    EXPECT_FALSE(results.GetResult(results.GetResultCount()));
}

TEST(CommandWithMultipleResults, SetResultGrowsWithFalseAndIgnoresNegativeIndexes)
{
    Results results;
    // Index 4 on an empty list makes it five long, with entries 0 to 3 filled in as false.
    results.SetResult(4, true);
    EXPECT_EQ(results.All(), (std::vector<bool>{false, false, false, false, true}));
    results.SetResult(-1, true);
    results.SetResult(0, true);
    EXPECT_EQ(results.All(), (std::vector<bool>{true, false, false, false, true}));
}

TEST(CommandWithMultipleResults, SetResultCountTruncatesOrGrowsWithFalse)
{
    Results results;
    for (int i = 0; i < 5; ++i) results.AddResult(true);
    results.SetResultCount(2);
    EXPECT_EQ(results.All(), (std::vector<bool>{true, true}));
    // A negative count is ignored rather than taken as 0, so both entries survive.
    results.SetResultCount(-1);
    EXPECT_EQ(results.GetResultCount(), 2);
    // Entries cut off earlier held true; growing from 2 to 4 must give false and not bring them
    // back.
    results.SetResultCount(4);
    EXPECT_EQ(results.All(), (std::vector<bool>{true, true, false, false}));
    results.ClearResults();
    EXPECT_EQ(results.GetResultCount(), 0);
    EXPECT_TRUE(results.All().empty());
}

TEST(CommandWithMultipleResults, CopiesAndAssignmentsTakeTheFlags)
{
    Results source;
    source.AddResult(false);
    source.AddResult(true);

    Results copy(source);
    Results assigned;
    // The target holds something beforehand, so an assignment that appended would give {true,
    // false, true}.
    assigned.AddResult(true);
    assigned = source;
    // Changing the source after both copies tells separate storage from shared: the source becomes
    // {true, true} and the copies must not follow.
    source.SetResult(0, true);

    EXPECT_EQ(copy.All(), (std::vector<bool>{false, true}));
    EXPECT_EQ(assigned.All(), (std::vector<bool>{false, true}));

    Results& same = assigned;
    // An assignment that cleared the target before reading the source would lose both flags here.
    assigned = same;
    EXPECT_EQ(assigned.All(), (std::vector<bool>{false, true}));
}

// A marker type: it adds nothing to its base and lets dynamic_cast tell which CreateFeedback made
// an object.
class CountingFeedback : public Veltrane::Feedback {};

// Both overrides return a new object that the caller owns, hence the unique_ptr around each call
// in the test. Copy is overridden too because a base class cannot build the derived type; without
// it the clone would lose this CreateFeedback.
class CountingContext : public FeedbackContext {
public:
    Veltrane::Feedback* CreateFeedback() const override { return new CountingFeedback(); }
    FeedbackContext* Copy() const override { return new CountingContext(*this); }
};

TEST(FeedbackContext, CopiesAreDistinctObjectsOfTheSameKind)
{
    FeedbackContext plain;
    std::unique_ptr<FeedbackContext> plainCopy(plain.Copy());
    EXPECT_NE(plainCopy.get(), &plain);
    std::unique_ptr<Veltrane::Feedback> feedback(plainCopy->CreateFeedback());
    ASSERT_NE(feedback, nullptr);
    EXPECT_FALSE(feedback->CheckInterrupted());
    feedback->RequestInterrupt();
    EXPECT_TRUE(feedback->CheckInterrupted());

    CountingContext own;
    // The call goes through a base reference, so only virtual dispatch can produce the derived
    // type.
    std::unique_ptr<FeedbackContext> copy(static_cast<const FeedbackContext&>(own).Copy());
    EXPECT_NE(dynamic_cast<CountingContext*>(copy.get()), nullptr);
    copy.reset();
    std::unique_ptr<Veltrane::Feedback> ownFeedback(own.CreateFeedback());
    EXPECT_NE(dynamic_cast<CountingFeedback*>(ownFeedback.get()), nullptr);
}

// The bounds below hold only if the collector reads this same clock.
double Now() { return Common::PerformanceTimer::GetTime(); }

TEST(TaskTimesCollector, StartClosesTheRunningTaskAndStopTimesTheLast)
{
    TaskTimesCollector collector;
    const double before = Now();
    collector.Start("a");
    const double afterStart = Now();
    ASSERT_EQ(collector.GetTaskTimes().size(), 1u);
    // A running task holds its start time.
    EXPECT_GE(collector.GetTaskTimes()[0].second, before);
    EXPECT_LE(collector.GetTaskTimes()[0].second, afterStart);

    // Starting "b" ends "a" and turns its stored start time into a duration; Stop then does the
    // same for "b".
    collector.Start("b");
    collector.Stop();
    const double afterStop = Now();
    const auto& times = collector.GetTaskTimes();
    ASSERT_EQ(times.size(), 2u);
    EXPECT_EQ(times[0].first, "a");
    EXPECT_EQ(times[1].first, "b");
    for (const auto& task : times) {
        EXPECT_GE(task.second, 0.0);
        // Both tasks ran between the two readings, so neither can have lasted longer than that
        // span.
        EXPECT_LE(task.second, afterStop - before);
    }

    // A copy by value is needed: times may refer to the collector's own list, and comparing that
    // with itself would prove nothing. The second Stop finds no running task and must not convert
    // a duration again.
    const auto stopped = times;
    collector.Stop();
    EXPECT_EQ(collector.GetTaskTimes(), stopped);
}

TEST(TaskTimesCollector, CopiesKeepTheRunningTaskAndResetEmpties)
{
    TaskTimesCollector collector;
    collector.Start("a");
    // Copied while "a" runs, so the running state has to come along; otherwise Stop on the copy
    // would leave the start time in place.
    TaskTimesCollector copy(collector);
    TaskTimesCollector assigned;
    assigned = collector;
    collector.Reset();
    EXPECT_TRUE(collector.GetTaskTimes().empty());
    collector.Stop();  // nothing runs after a reset
    EXPECT_TRUE(collector.GetTaskTimes().empty());

    // Must be read before Stop, which replaces the start time in this same field with the
    // duration.
    const double start = copy.GetTaskTimes()[0].second;
    copy.Stop();
    assigned.Stop();
    const double duration = copy.GetTaskTimes()[0].second;  // no longer a clock reading
    EXPECT_GE(duration, 0.0);
    EXPECT_LE(duration, Now() - start);
    EXPECT_EQ(assigned.GetTaskTimes().size(), 1u);
}

} // namespace
