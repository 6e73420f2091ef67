#include "Engine/AsyncOperation.hpp"

namespace Engine {

void AsyncOperation::AddCompleted(CompletedHandler handler) {
    if (done_) {
        handler.TryInvoke(*this);
        return;
    }
    completed_.Add(std::move(handler));
}

Runtime::Task<void> AsyncOperation::AsTask() {
    Runtime::TaskCompletionSource<void> source;
    AddCompleted([source](AsyncOperation&) mutable { source.TrySetResult(); });
    return source.Task();
}

void AsyncOperation::Complete() {
    if (done_) {
        return;
    }
    progress_ = 1.0f;
    done_ = true;
    // Keep this operation alive while its handlers run, even if they drop the last owner.
    const auto self = weak_from_this().lock();
    completed_.Invoke(*this);
    completed_.Clear();
}

}  // namespace Engine
