#pragma once
// Typed signals with zero to five arguments: Signal<>, Signal<T>, ... Signal<T,U,V,W,X>.
//
//   vesk::Signals::Signal<bool> paused;
//   paused.AddListener([](bool p) { ... });
//   paused.Emit(true);
#include "vesk/Signals/SignalBase.hpp"

namespace vesk::Signals {

template <typename... Args>
class Signal final : public SignalBase<Runtime::Delegate<void(Args...)>> {
    static_assert(sizeof...(Args) <= 5, "Signals take at most five arguments");

public:
    using Listener = Runtime::Delegate<void(Args...)>;

    Signal() = default;

    // Calls every listener registered when the emission starts, in registration order.
    void Emit(const Args&... args) { this->EmitToSlots(args...); }
};

}  // namespace vesk::Signals
