#pragma once
// The listener list shared by every signal. A signal never changes its list while it
// emits: adds, removes and resets that arrive during an emission are queued and
// applied, in arrival order, when the emission ends.
//
// Listeners are runtime delegates, equal by (target, method):
//   signal.AddListener(Runtime::Delegate<void(int)>::Bind<&Hud::OnScore>(&hud));
//   signal.AddWeakListener(Runtime::WeakDelegate::Bind<&Hud::OnScore>(sharedHud));
// A weak listener holds its target only through a weak reference; once the target is
// gone it is skipped and dropped after the emission.
#include <Runtime/Delegate.hpp>
#include <Runtime/Exceptions.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace vesk::Signals {

namespace Detail {
[[noreturn]] void ThrowNullListener();
[[noreturn]] void ThrowStaticMethod();
}  // namespace Detail

enum class ActionType : std::int32_t {
    ADD = 0,
    ADD_WEAK = 1,
    REMOVE = 2,
    REMOVE_WEAK = 3,
    RESET = 4,
    CLEAN_NOT_ALIVE = 5,
};

template <typename TDelegate>
class SignalBase {
public:
    // Registers the listener strongly. The same listener added twice is called twice.
    void AddListener(const TDelegate& listener) {
        if (!listener) {
            Detail::ThrowNullListener();
        }
        if (_emitting) {
            AddPendingAction({ActionType::ADD, listener});
            return;
        }
        _slotsList.push_back(Slot{listener, false});
    }

    // Registers a weak delegate (Runtime::WeakDelegate::Bind). A listener without a
    // target object is refused at once, also during an emission.
    void AddWeakListener(const TDelegate& listener) {
        CheckWeakListener(listener);
        if (_emitting) {
            AddPendingAction({ActionType::ADD_WEAK, listener});
            return;
        }
        InternalAddWeakListener(listener);
    }

    // Removes the first strong registration equal to the listener.
    void RemoveListener(const TDelegate& listener) {
        if (_emitting) {
            AddPendingAction({ActionType::REMOVE, listener});
            return;
        }
        InternalRemoveListener(listener);
    }

    // Removes the first weak registration whose live target is the listener's target
    // and whose method is the listener's method.
    void RemoveWeakListener(const TDelegate& listener) {
        if (_emitting) {
            AddPendingAction({ActionType::REMOVE_WEAK, listener});
            return;
        }
        InternalRemoveWeakListener(listener);
    }

    // Removes every listener.
    void Reset() {
        if (_emitting) {
            AddPendingAction({ActionType::RESET, {}});
            return;
        }
        _slotsList.clear();
    }

    std::size_t ListenerCount() const noexcept { return _slotsList.size(); }

protected:
    struct Slot {
        TDelegate listener;
        bool weak = false;
    };

    struct PendingAction {
        ActionType _type;
        TDelegate _delegate;
    };

    SignalBase() = default;
    ~SignalBase() = default;
    SignalBase(const SignalBase&) = delete;
    SignalBase& operator=(const SignalBase&) = delete;

    // Calls every slot present when the emission starts, by position, without copying
    // the list. Changes made by listeners are applied when the outermost emission
    // ends. A throwing listener ends the emission at once and leaves the signal
    // emitting, so later changes stay queued until an emission runs to its end.
    template <typename... Args>
    void EmitToSlots(const Args&... args) {
        _emitting = true;
        ++_depth;
        bool deadListenerMet = false;
        try {
            const std::size_t count = _slotsList.size();
            for (std::size_t position = 0; position < count; ++position) {
                const Slot& slot = _slotsList[position];
                if (!slot.weak) {
                    slot.listener(args...);
                } else if (!slot.listener.TryInvoke(args...)) {
                    deadListenerMet = true;
                }
            }
        } catch (...) {
            --_depth;
            throw;
        }
        --_depth;
        if (deadListenerMet) {
            ScheduleCleanNotAliveListeners();
        }
        if (_depth == 0) {
            _emitting = false;
            ManagePendingActions();
        }
    }

    void ScheduleCleanNotAliveListeners() { AddPendingAction({ActionType::CLEAN_NOT_ALIVE, {}}); }

    void ManagePendingActions() {
        if (!_pendingActions.has_value()) {
            return;
        }
        for (PendingAction& action : *_pendingActions) {
            switch (action._type) {
                case ActionType::ADD: _slotsList.push_back(Slot{action._delegate, false}); break;
                case ActionType::ADD_WEAK: InternalAddWeakListener(action._delegate); break;
                case ActionType::REMOVE: InternalRemoveListener(action._delegate); break;
                case ActionType::REMOVE_WEAK: InternalRemoveWeakListener(action._delegate); break;
                case ActionType::RESET: _slotsList.clear(); break;
                case ActionType::CLEAN_NOT_ALIVE: CleanNotAliveListeners(); break;
            }
        }
        _pendingActions->clear();
    }

    std::vector<Slot> _slotsList;
    bool _emitting = false;

private:
    // Only a weak delegate has a target that a weak reference holds; a free function,
    // a lambda or a member bound to a raw pointer is refused.
    static void CheckWeakListener(const TDelegate& listener) {
        if (!listener) {
            Detail::ThrowNullListener();
        }
        if (!listener.IsWeak()) {
            Detail::ThrowStaticMethod();
        }
    }

    void InternalAddWeakListener(const TDelegate& listener) { _slotsList.push_back(Slot{listener, true}); }

    void InternalRemoveListener(const TDelegate& listener) {
        for (std::size_t i = 0; i < _slotsList.size(); ++i) {
            if (!_slotsList[i].weak && _slotsList[i].listener == listener) {
                _slotsList.erase(_slotsList.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    }

    void InternalRemoveWeakListener(const TDelegate& listener) {
        for (std::size_t i = 0; i < _slotsList.size(); ++i) {
            const Slot& slot = _slotsList[i];
            // Only a live target can match: identity of the object the reference yields now.
            if (slot.weak && slot.listener.IsAlive() && slot.listener == listener) {
                _slotsList.erase(_slotsList.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    }

    void CleanNotAliveListeners() {
        for (std::size_t i = _slotsList.size(); i-- > 0;) {
            if (_slotsList[i].weak && !_slotsList[i].listener.IsAlive()) {
                _slotsList.erase(_slotsList.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
    }

    void AddPendingAction(PendingAction action) {
        if (!_pendingActions.has_value()) {
            _pendingActions.emplace();
        }
        _pendingActions->push_back(std::move(action));
    }

    std::optional<std::vector<PendingAction>> _pendingActions;
    int _depth = 0;
};

}  // namespace vesk::Signals
