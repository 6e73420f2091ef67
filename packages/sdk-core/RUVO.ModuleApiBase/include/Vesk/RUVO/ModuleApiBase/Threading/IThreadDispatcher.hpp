#pragma once
// Where the managed side of a native callback runs.
#include <cstdint>
#include <functional>

namespace Vesk::RUVO::ModuleApiBase::Threading {

class IThreadDispatcher {
public:
    virtual ~IThreadDispatcher() = default;

    virtual void Enqueue(std::function<void()> action) = 0;
    virtual std::int32_t ExecutionQueueActionCount() const = 0;
};

// Runs each action at once, on the thread that enqueues it (the native library's thread).
class DirectThreadDispatcher final : public IThreadDispatcher {
public:
    void Enqueue(std::function<void()> action) override {
        if (action) {
            action();
        }
    }
    std::int32_t ExecutionQueueActionCount() const override { return 0; }
};

}  // namespace Vesk::RUVO::ModuleApiBase::Threading
