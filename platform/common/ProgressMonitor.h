#pragma once
// Progress reporting for long tasks (import, trajectories).
#include <exception>
#include <string>
#include <vector>

namespace Common {

class IProgressMonitor {
public:
    virtual ~IProgressMonitor() = default;
    virtual void Start() = 0;
    virtual void BeginTask(const std::wstring& name, bool cancellable) = 0;
    virtual void SetStatusText(const std::wstring& text) = 0;
    virtual void SetProgress(long long done, long long total) = 0;
    virtual bool IsCancelled() = 0;
    virtual void Finish(int status, const std::wstring& result) = 0;
};

// Thrown by a task that stops because its monitor reports a cancel.
class CancellationException : public std::exception {
public:
    const char* what() const noexcept override { return "Operation cancelled"; }
};

// A monitor that records every call; its cancel flag is set by the host or a test.
class RecordingProgressMonitor : public IProgressMonitor {
public:
    void Start() override { ++startCount; }
    void BeginTask(const std::wstring& name, bool cancellable) override {
        tasks.push_back(name);
        lastTaskCancellable = cancellable;
    }
    void SetStatusText(const std::wstring& text) override { statusTexts.push_back(text); }
    void SetProgress(long long done, long long total) override {
        ++progressCount;
        lastDone = done;
        lastTotal = total;
    }
    bool IsCancelled() override {
        ++cancelQueries;
        return cancelled;
    }
    void Finish(int status, const std::wstring& result) override {
        ++finishCount;
        finishStatus = status;
        finishResult = result;
    }

    void SetCancelled(bool value) { cancelled = value; }

    int startCount = 0;
    std::vector<std::wstring> tasks;
    bool lastTaskCancellable = false;
    std::vector<std::wstring> statusTexts;
    int progressCount = 0;
    long long lastDone = 0;
    long long lastTotal = 0;
    int cancelQueries = 0;
    bool cancelled = false;
    int finishCount = 0;
    int finishStatus = 0;
    std::wstring finishResult;
};

} // namespace Common
