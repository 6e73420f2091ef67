#pragma once
// A started routine seen as an operation: it succeeds when the routine has run out, and
// fails (with an empty context) when stopped first. A routine the runner abandons for
// another reason (it threw) leaves the operation in progress.
#include <memory>
#include <utility>

#include "Vesk/Shared/Common/Async/Async.hpp"
#include "Vesk/Shared/Common/Async/ICoroutineRunner.hpp"
#include "Vesk/Shared/Common/Utilities/IDisposable.hpp"

namespace Vesk::Shared::Common {

class AsyncCoroutineHandle final : public IAsync<>, public IDisposable {
public:
    AsyncCoroutineHandle(CoroutineHandle handle, std::shared_ptr<Async<>> async)
        : handle_(std::move(handle)), async_(std::move(async)) {}

    // Stops the routine; fails the operation when it has not finished yet.
    void Stop() {
        handle_.Stop();
        if (async_->State() == AsyncState::InProgress) {
            async_->Fail({});
        }
    }
    void Dispose() override { Stop(); }

    const std::any& Context() const override { return async_->Context(); }
    void AddStateChanged(AsyncStateChangedDelegate handler) override { async_->AddStateChanged(std::move(handler)); }
    void RemoveStateChanged(const AsyncStateChangedDelegate& handler) override { async_->RemoveStateChanged(handler); }
    AsyncState State() const override { return async_->State(); }

private:
    CoroutineHandle handle_;
    std::shared_ptr<Async<>> async_;
};

}  // namespace Vesk::Shared::Common
