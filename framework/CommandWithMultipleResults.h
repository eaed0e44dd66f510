#pragma once
#include <string>
#include <utility>
#include <vector>

#include "platform/mfc/Collections.h"
#include "platform/utils/Feedback.h"

namespace Veltrane_Commands {

// A mix-in for commands that work on several items: one success flag per item.
class CommandWithMultipleResults {
public:
    CommandWithMultipleResults();
    CommandWithMultipleResults(const CommandWithMultipleResults& other);
    virtual ~CommandWithMultipleResults();
    CommandWithMultipleResults& operator=(const CommandWithMultipleResults& other);

    // False for an index out of range.
    bool GetResult(int index) const;
    int GetResultCount() const;
    void GetAllResults(CArray<bool, bool>& out) const;

protected:
    void AddResult(bool result);
    // Grows the flags to index + 1 (new ones false) when needed; a negative index is ignored.
    void SetResult(int index, bool result);
    // Resizes the flags, new ones false; a negative count is ignored.
    void SetResultCount(int count);
    void ClearResults();

private:
    CArray<bool, bool> results_;
};

// Makes the progress feedback of a long command when it runs. Subclasses make their own kind.
class FeedbackContext {
public:
    FeedbackContext();
    virtual ~FeedbackContext();
    // A new feedback object; the caller owns it.
    virtual Veltrane::Feedback* CreateFeedback() const;
    // A new context of the same kind; the caller owns it.
    virtual FeedbackContext* Copy() const;
};

// Measures the wall-clock time of named steps, in the order they were started.
class TaskTimesCollector {
public:
    typedef std::pair<std::string, double> TaskTime;  // name, seconds
    typedef std::vector<TaskTime> TaskTimes;

    TaskTimesCollector();
    TaskTimesCollector(const TaskTimesCollector& other);
    TaskTimesCollector& operator=(const TaskTimesCollector& other);

    // Stops a running task first.
    void Start(const std::string& name);
    void Stop();
    void Reset();
    // While a task runs, its entry holds its start time instead of a duration.
    const TaskTimes& GetTaskTimes() const { return taskTimes_; }

private:
    TaskTimes taskTimes_;
    bool running_ = false;
};

} // namespace Veltrane_Commands
