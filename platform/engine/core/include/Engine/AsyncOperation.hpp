#pragma once
// An engine operation that finishes on a later frame (a scene load, an asset load).
// Awaitable in routines (co_yield op) and as a Runtime::Task through AsTask().
#include <Runtime/Delegate.hpp>
#include <Runtime/Task.hpp>

#include <memory>

#include "Engine/Routine.hpp"

namespace Engine {

class AsyncOperation : public CustomYieldInstruction, public std::enable_shared_from_this<AsyncOperation> {
public:
    using CompletedHandler = Runtime::Delegate<void(AsyncOperation&)>;

    ~AsyncOperation() override = default;

    bool isDone() const noexcept { return done_; }
    // 0 to 1; 1 once done.
    float progress() const noexcept { return progress_; }

    // A handler added before completion runs when the operation completes; one added
    // after completion runs at once.
    void AddCompleted(CompletedHandler handler);
    bool RemoveCompleted(const CompletedHandler& handler) { return completed_.Remove(handler); }

    // A task that completes when the operation does (at once when it already has).
    Runtime::Task<void> AsTask();

    bool keepWaiting() const override { return !done_; }

    // For the engine and for tests that drive an operation by hand.
    void SetProgress(float progress) noexcept { progress_ = progress; }
    void Complete();

private:
    Runtime::Event<AsyncOperation&> completed_;
    float progress_ = 0.0f;
    bool done_ = false;
};

}  // namespace Engine
