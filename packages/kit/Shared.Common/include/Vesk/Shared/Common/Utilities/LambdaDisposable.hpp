#pragma once
// A disposable that runs one callback on its first Dispose; later calls do nothing,
// also when the callback threw.
#include <functional>
#include <utility>

#include "Vesk/Shared/Common/Utilities/IDisposable.hpp"

namespace Vesk::Shared::Common {

class LambdaDisposable final : public IDisposable {
public:
    explicit LambdaDisposable(std::function<void()> disposeAction) : disposeAction_(std::move(disposeAction)) {}

    void Dispose() override {
        if (isDisposed_) {
            return;
        }
        isDisposed_ = true;
        if (disposeAction_) {
            disposeAction_();
        }
    }

private:
    bool isDisposed_ = false;
    std::function<void()> disposeAction_;
};

}  // namespace Vesk::Shared::Common
