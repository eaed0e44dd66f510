/*
 * Holds three independent helpers for long or multi-item commands: a list of success flags, a
 * factory for progress feedback and a stopwatch for named steps. The flags grow on demand, and the
 * stopwatch keeps at most one step running, which is always the last entry of its list.
 */
#include "framework/CommandWithMultipleResults.h"

#include "platform/common/PerformanceTimer.h"

namespace Veltrane_Commands {

// --- CommandWithMultipleResults

CommandWithMultipleResults::CommandWithMultipleResults() = default;

// CArray has no copy constructor of its own, so the flags are copied by hand.
CommandWithMultipleResults::CommandWithMultipleResults(const CommandWithMultipleResults& other)
{
    results_.Copy(other.results_);
}

CommandWithMultipleResults::~CommandWithMultipleResults() = default;

CommandWithMultipleResults& CommandWithMultipleResults::operator=(const CommandWithMultipleResults& other)
{
    if (this != &other) results_.Copy(other.results_);
    return *this;
}

// False can mean a failed item or a missing one; compare the index with GetResultCount to tell
// them apart.
bool CommandWithMultipleResults::GetResult(int index) const
{
    if (index < 0 || index >= GetResultCount()) return false;
    return results_.GetAt(index);
}

int CommandWithMultipleResults::GetResultCount() const
{
    return int(results_.GetSize());
}

void CommandWithMultipleResults::GetAllResults(CArray<bool, bool>& out) const
{
    out.Copy(results_);
}

void CommandWithMultipleResults::AddResult(bool result)
{
    results_.Add(result);
}

void CommandWithMultipleResults::SetResult(int index, bool result)
{
    if (index < 0) return;
    // With two flags stored, SetResult(4, true) first grows the list to five, with 2 to 4 false,
    // and then sets flag 4.
    if (index >= GetResultCount()) SetResultCount(index + 1);
    results_.SetAt(index, result);
}

void CommandWithMultipleResults::SetResultCount(int count)
{
    if (count < 0) return;
    const int oldCount = GetResultCount();
    results_.SetSize(count);
    for (int i = oldCount; i < count; ++i) results_.SetAt(i, false);
}

void CommandWithMultipleResults::ClearResults()
{
    results_.RemoveAll();
}

// --- FeedbackContext

FeedbackContext::FeedbackContext() = default;
FeedbackContext::~FeedbackContext() = default;

Veltrane::Feedback* FeedbackContext::CreateFeedback() const
{
    return new Veltrane::Feedback();
}

// A subclass that does not override this is copied as a plain FeedbackContext and loses its own
// CreateFeedback.
FeedbackContext* FeedbackContext::Copy() const
{
    return new FeedbackContext(*this);
}

// --- TaskTimesCollector

TaskTimesCollector::TaskTimesCollector() = default;
TaskTimesCollector::TaskTimesCollector(const TaskTimesCollector& other) = default;
TaskTimesCollector& TaskTimesCollector::operator=(const TaskTimesCollector& other) = default;

void TaskTimesCollector::Start(const std::string& name)
{
    Stop();
    taskTimes_.emplace_back(name, Common::PerformanceTimer::GetTime());
    running_ = true;
}

void TaskTimesCollector::Stop()
{
    if (!running_) return;
    double& time = taskTimes_.back().second;
    // The entry held the start time until now: started at 10.0 and stopped at 12.5, it becomes
    // 2.5. The running_ test above keeps a second Stop from subtracting again.
    time = Common::PerformanceTimer::GetTime() - time;
    running_ = false;
}

void TaskTimesCollector::Reset()
{
    taskTimes_.clear();
    running_ = false;
}

} // namespace Veltrane_Commands
