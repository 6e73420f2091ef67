#pragma once
// Delegates compare by identity, so removing "the same handler" from an event works:
//   - a free function is identified by its address;
//   - Bind<&T::Method>(target) by (target, method): binding the same pair twice gives
//     equal delegates;
//   - a lambda or other callable by the stored object: copies of one delegate are equal,
//     two delegates built separately are not;
//   - Bind<&T::Method>(weak_ptr) by (owner, method); it does not keep the target alive,
//     and invoking it once the target is gone does nothing.
#include <algorithm>
#include <concepts>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "Runtime/Exceptions.hpp"

namespace Runtime {

namespace Detail {

// One distinct address per bound method, used as the method's identity.
template <auto Method>
struct MethodTag {
    static constexpr char id = 0;
};

// The class a pointer to member function belongs to, and whether it is a const method.
template <typename M>
struct MemberTraits;
template <typename R, typename C, typename... A>
struct MemberTraits<R (C::*)(A...)> {
    using Class = C;
    using Signature = R(A...);
};
template <typename R, typename C, typename... A>
struct MemberTraits<R (C::*)(A...) const> {
    using Class = const C;
    using Signature = R(A...);
};
template <typename R, typename C, typename... A>
struct MemberTraits<R (C::*)(A...) noexcept> {
    using Class = C;
    using Signature = R(A...);
};
template <typename R, typename C, typename... A>
struct MemberTraits<R (C::*)(A...) const noexcept> {
    using Class = const C;
    using Signature = R(A...);
};

[[noreturn]] inline void ThrowNullDelegate() {
    throw NullReferenceException("Object reference not set to an instance of an object.");
}

}  // namespace Detail

template <typename Signature>
class Delegate;

template <typename R, typename... Args>
class Delegate<R(Args...)> {
public:
    using FunctionPointer = R (*)(Args...);

    Delegate() = default;

    // A free function (or captureless function pointer of exactly this signature).
    Delegate(FunctionPointer function) {  // NOLINT: implicit on purpose
        if (function != nullptr) {
            kind_ = Kind::Function;
            function_ = function;
            thunk_ = &CallFunction;
        }
    }

    // Any other callable; the stored object is the identity.
    template <typename F>
        requires(!std::is_same_v<std::decay_t<F>, Delegate> &&
                 !std::is_same_v<std::decay_t<F>, FunctionPointer> &&
                 !std::is_same_v<std::decay_t<F>, std::nullptr_t> &&
                 std::is_invocable_r_v<R, std::decay_t<F>&, Args...>)
    Delegate(F&& callable)  // NOLINT: implicit on purpose
        : kind_(Kind::Callable),
          state_(std::make_shared<std::decay_t<F>>(std::forward<F>(callable))),
          thunk_(&CallCallable<std::decay_t<F>>) {}

    // (target, method). The target must outlive the delegate's use.
    template <auto Method, typename T>
    static Delegate Bind(T* target) {
        static_assert(std::is_member_function_pointer_v<decltype(Method)>, "Bind needs a member function");
        Delegate d;
        if (target == nullptr) {
            throw ArgumentNullException("Delegate to an instance method cannot have null 'this'.", "target");
        }
        d.kind_ = Kind::Member;
        d.target_ = target;
        d.method_ = &Detail::MethodTag<Method>::id;
        d.thunk_ = &CallMember<Method, T>;
        return d;
    }

    // (owner, method) over a weak reference: never keeps the target alive.
    template <auto Method, typename T>
    static Delegate Bind(std::weak_ptr<T> target) {
        static_assert(std::is_member_function_pointer_v<decltype(Method)>, "Bind needs a member function");
        Delegate d;
        d.kind_ = Kind::Weak;
        d.target_ = target.lock().get();
        d.weak_ = std::weak_ptr<const void>(std::move(target));
        d.method_ = &Detail::MethodTag<Method>::id;
        d.thunk_ = &CallWeak<Method, T>;
        return d;
    }

    explicit operator bool() const noexcept { return kind_ != Kind::Empty; }

    // False once a weak delegate's target is gone, and for an empty delegate.
    bool IsAlive() const noexcept {
        if (kind_ == Kind::Weak) {
            return !weak_.expired();
        }
        return kind_ != Kind::Empty;
    }

    bool IsWeak() const noexcept { return kind_ == Kind::Weak; }

    // The bound object: the target of a member delegate, the live target of a weak one,
    // the stored callable of a lambda; nullptr for free functions and dead targets.
    const void* Target() const noexcept {
        switch (kind_) {
            case Kind::Member: return target_;
            case Kind::Weak: return weak_.expired() ? nullptr : target_;
            case Kind::Callable: return state_.get();
            default: return nullptr;
        }
    }

    // Calls the target. An empty delegate throws like a null delegate; a dead weak one
    // does nothing and returns R{}.
    R operator()(Args... args) const {
        if (kind_ == Kind::Empty) {
            Detail::ThrowNullDelegate();
        }
        if constexpr (std::is_void_v<R>) {
            thunk_(*this, nullptr, std::forward<Args>(args)...);
        } else {
            std::optional<R> result;
            if (!thunk_(*this, &result, std::forward<Args>(args)...)) {
                if constexpr (std::is_default_constructible_v<R>) {
                    return R{};
                } else {
                    throw InvalidOperationException("The delegate's target is no longer alive.");
                }
            }
            return std::move(*result);
        }
    }

    // Calls the target if there is one; false when empty or dead.
    bool TryInvoke(Args... args) const {
        if (kind_ == Kind::Empty) {
            return false;
        }
        if constexpr (std::is_void_v<R>) {
            return thunk_(*this, nullptr, std::forward<Args>(args)...);
        } else {
            std::optional<R> discarded;
            return thunk_(*this, &discarded, std::forward<Args>(args)...);
        }
    }

    friend bool operator==(const Delegate& a, const Delegate& b) noexcept {
        if (a.kind_ != b.kind_) {
            return false;
        }
        switch (a.kind_) {
            case Kind::Empty: return true;
            case Kind::Function: return a.function_ == b.function_;
            case Kind::Member: return a.target_ == b.target_ && a.method_ == b.method_;
            case Kind::Weak:
                return a.method_ == b.method_ && a.target_ == b.target_ && !a.weak_.owner_before(b.weak_) &&
                       !b.weak_.owner_before(a.weak_);
            case Kind::Callable: return a.state_ == b.state_;
        }
        return false;
    }

private:
    enum class Kind : unsigned char { Empty, Function, Member, Weak, Callable };

    // Runs the target; writes a non-void result into *result. False when nothing ran.
    using Thunk = bool (*)(const Delegate&, void* result, Args&&...);

    template <typename Call>
    static void Store(void* result, Call&& call) {
        if constexpr (std::is_void_v<R>) {
            (void)result;
            std::forward<Call>(call)();
        } else {
            static_cast<std::optional<R>*>(result)->emplace(std::forward<Call>(call)());
        }
    }

    static bool CallFunction(const Delegate& d, void* result, Args&&... args) {
        Store(result, [&]() -> R { return d.function_(std::forward<Args>(args)...); });
        return true;
    }

    template <typename F>
    static bool CallCallable(const Delegate& d, void* result, Args&&... args) {
        F& callable = *static_cast<F*>(d.state_.get());
        Store(result, [&]() -> R { return std::invoke(callable, std::forward<Args>(args)...); });
        return true;
    }

    template <auto Method, typename T>
    static bool CallMember(const Delegate& d, void* result, Args&&... args) {
        T* const target = const_cast<T*>(static_cast<const T*>(d.target_));
        Store(result, [&]() -> R { return std::invoke(Method, target, std::forward<Args>(args)...); });
        return true;
    }

    template <auto Method, typename T>
    static bool CallWeak(const Delegate& d, void* result, Args&&... args) {
        const std::shared_ptr<const void> alive = d.weak_.lock();
        if (!alive) {
            return false;
        }
        T* const target = const_cast<T*>(static_cast<const T*>(d.target_));
        Store(result, [&]() -> R { return std::invoke(Method, target, std::forward<Args>(args)...); });
        return true;
    }

    Kind kind_ = Kind::Empty;
    FunctionPointer function_ = nullptr;
    const void* target_ = nullptr;
    const void* method_ = nullptr;
    std::shared_ptr<void> state_;
    std::weak_ptr<const void> weak_;
    Thunk thunk_ = nullptr;
};

// Weak member delegates with the signature taken from the method:
//   auto d = WeakDelegate::Bind<&Listener::OnScore>(weakListener);
struct WeakDelegate {
    template <auto Method>
    static auto Bind(std::weak_ptr<typename Detail::MemberTraits<decltype(Method)>::Class> target) {
        using Signature = typename Detail::MemberTraits<decltype(Method)>::Signature;
        return Delegate<Signature>::template Bind<Method>(std::move(target));
    }
};

// A multicast list of handlers. Dispatch runs over a snapshot of the list (the list is
// copy-on-write), so handlers may subscribe and unsubscribe while it runs; changes take
// effect from the next dispatch. Any thread may add, remove and dispatch: the list is
// swapped under a lock, and handlers run outside it.
template <typename... Args>
class Event {
public:
    using Handler = Delegate<void(Args...)>;

    Event() = default;
    Event(const Event& other) : handlers_(other.Snapshot()) {}
    Event& operator=(const Event& other) {
        if (this != &other) {
            Replace(other.Snapshot());
        }
        return *this;
    }

    // An empty handler is ignored, as adding a null handler is.
    void Add(Handler handler) {
        if (!handler) {
            return;
        }
        const std::lock_guard lock(mutex_);
        auto next = handlers_ ? std::make_shared<List>(*handlers_) : std::make_shared<List>();
        next->push_back(std::move(handler));
        handlers_ = std::move(next);
    }

    // Removes the last entry equal to handler; false when there was none.
    bool Remove(const Handler& handler) {
        if (!handler) {
            return false;
        }
        const std::lock_guard lock(mutex_);
        if (!handlers_) {
            return false;
        }
        for (std::size_t i = handlers_->size(); i-- > 0;) {
            if ((*handlers_)[i] == handler) {
                auto next = std::make_shared<List>(*handlers_);
                next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
                handlers_ = next->empty() ? nullptr : std::move(next);
                return true;
            }
        }
        return false;
    }

    Event& operator+=(Handler handler) {
        Add(std::move(handler));
        return *this;
    }

    Event& operator-=(const Handler& handler) {
        Remove(handler);
        return *this;
    }

    // Calls every handler present when the dispatch starts, in the order added. A handler
    // that throws stops the dispatch and the exception propagates to the caller.
    void Invoke(const Args&... args) const {
        const std::shared_ptr<const List> snapshot = Snapshot();
        if (!snapshot) {
            return;
        }
        for (const Handler& handler : *snapshot) {
            handler.TryInvoke(args...);
        }
    }

    void operator()(const Args&... args) const { Invoke(args...); }

    void Clear() noexcept { Replace(nullptr); }
    std::size_t Count() const noexcept {
        const auto snapshot = Snapshot();
        return snapshot ? snapshot->size() : 0;
    }
    bool Empty() const noexcept { return Count() == 0; }
    bool Contains(const Handler& handler) const {
        const auto snapshot = Snapshot();
        return snapshot && std::find(snapshot->begin(), snapshot->end(), handler) != snapshot->end();
    }

private:
    using List = std::vector<Handler>;

    std::shared_ptr<const List> Snapshot() const noexcept {
        const std::lock_guard lock(mutex_);
        return handlers_;
    }
    void Replace(std::shared_ptr<const List> next) noexcept {
        std::shared_ptr<const List> previous;  // released outside the lock
        const std::lock_guard lock(mutex_);
        previous = std::exchange(handlers_, std::move(next));
    }

    mutable std::mutex mutex_;
    std::shared_ptr<const List> handlers_;
};

}  // namespace Runtime
