#pragma once
#include <memory>

#include "Vesk/Shared/Common/Async/IAsyncAction.hpp"

namespace Vesk::Shared::Common::AsyncActionScheduling {

class IAsyncActionScheduler {
public:
    virtual ~IAsyncActionScheduler() = default;
    // True while an action is running.
    virtual bool IsCurrentlyExecuting() const = 0;
    virtual void Schedule(std::shared_ptr<IAsyncAction> action) = 0;
};

// The service key under which a context holds its one scheduler of blocking actions.
class IBlockingActionsScheduler : public IAsyncActionScheduler {};

}  // namespace Vesk::Shared::Common::AsyncActionScheduling
