#pragma once
// State queries and success callbacks on any operation.
#include <memory>
#include <type_traits>

#include "Vesk/Shared/Common/Async/IAsync.hpp"

namespace Vesk::Shared::Common {

inline bool IsSuccess(const IAsync<>& operation) { return operation.State() == AsyncState::Succeeded; }
inline bool IsFailure(const IAsync<>& operation) { return operation.State() == AsyncState::Failed; }
inline bool IsStillInProgress(const IAsync<>& operation) { return operation.State() == AsyncState::InProgress; }

// Runs the action once the operation has succeeded (at once when it already has);
// nothing runs on failure. The action takes nothing, or the operation itself. Its errors
// are not caught: they reach whoever finished the operation. Returns the operation, so
// calls chain.
template <AsyncOperation TOperation, typename Action>
const std::shared_ptr<TOperation>& OnSuccess(const std::shared_ptr<TOperation>& operation, Action action) {
    operation->AddStateChanged([action = std::move(action)](IAsync<>& finished) mutable {
        if (!IsSuccess(finished)) {
            return;
        }
        if constexpr (std::is_invocable_v<Action&, TOperation&>) {
            action(dynamic_cast<TOperation&>(finished));
        } else {
            action();
        }
    });
    return operation;
}

}  // namespace Vesk::Shared::Common
