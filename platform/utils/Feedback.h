#pragma once

namespace Veltrane {

// Progress feedback of a long operation, polled for interruption. Subclasses report progress
// their own way; this one only keeps the interruption request.
class Feedback {
public:
    Feedback() = default;
    virtual ~Feedback();

    // The operation starts and expects about `iterations` steps.
    virtual void Start(int iterations);
    virtual void Finished();
    // Whether the operation should stop now.
    virtual bool CheckInterrupted();

    // Asks the running operation to stop at its next poll.
    void RequestInterrupt() { interruptRequested_ = true; }

private:
    bool interruptRequested_ = false;
};

} // namespace Veltrane
