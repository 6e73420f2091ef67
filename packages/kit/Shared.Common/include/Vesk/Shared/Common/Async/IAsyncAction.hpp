#pragma once
#include <memory>

#include "Vesk/Shared/Common/Async/IAsync.hpp"

namespace Vesk::Shared::Common {

// Work that starts when asked and reports its end through the operation Start returns.
class IAsyncAction {
public:
    virtual ~IAsyncAction() = default;
    // The operation of the first start; empty before.
    virtual std::shared_ptr<IAsync<>> StartedAction() const = 0;
    virtual std::shared_ptr<IAsync<>> Start() = 0;
};

}  // namespace Vesk::Shared::Common
