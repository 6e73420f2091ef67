#pragma once
// A process-wide map from handler id to handler, shared by the registries that lead user
// data from native code back to a handler. It draws fresh ids, finds a handler by its
// native address, and removes or hands over registrations. Misses are logged at error
// level on the engine log, never thrown; every member is guarded, so any thread may use it.
//
// Ids are random 32-bit values, never -1 or 0 (the invalid id and the user data of a
// failed registration): such a draw counts as a failed try, as a collision does.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>

namespace Vesk::RUVO::ModuleApiBase::Callbacks {

// The default id draw: the XOR of a random GUID's four 32-bit words.
std::int32_t DrawHandlerId();
// The error lines of a handler lookup that fails; `managerName` names the registry's owner.
void LogInvalidHandler(const std::string& managerName, std::int32_t id);
void LogHandlerNotFound(std::int32_t id);
void LogNoHandlerForAddress(std::int32_t id);
void LogCreateFailed(const std::string& handlerName);

// `Handler` is built from an id and names the invalid one as `Handler::InvalidId`.
template <class Handler>
class HandlerRegistry {
public:
    using HandlerPtr = std::shared_ptr<Handler>;
    using IdSource = std::function<std::int32_t()>;
    using Map = std::unordered_map<std::int32_t, HandlerPtr>;

    explicit HandlerRegistry(std::string handlerName) : handlerName_(std::move(handlerName)) {}

    // A handler under a fresh id, up to 3 tries; then, logged, an unregistered one with id -1.
    HandlerPtr Create() {
        for (int attempt = 0; attempt < kCreateTries; ++attempt) {
            const std::int32_t id = DrawId();
            if (id == Handler::InvalidId || id == 0) {
                continue;
            }
            auto handler = std::make_shared<Handler>(id);
            const std::lock_guard lock(mutex_);
            if (handlers_.emplace(id, handler).second) {
                return handler;
            }
        }
        LogCreateFailed(handlerName_);
        return std::make_shared<Handler>(Handler::InvalidId);
    }

    // The handler under the low 32 bits of `address`, or, logged, a new unregistered one with id -1.
    HandlerPtr Find(const std::intptr_t address) {
        const auto id = static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uintptr_t>(address)));
        {
            const std::lock_guard lock(mutex_);
            const auto found = handlers_.find(id);
            if (found != handlers_.end()) {
                return found->second;
            }
        }
        LogNoHandlerForAddress(id);
        return std::make_shared<Handler>(Handler::InvalidId);
    }

    bool Contains(const std::int32_t id) {
        const std::lock_guard lock(mutex_);
        return handlers_.count(id) != 0;
    }

    // Whether `handler` itself is the one registered under `id`.
    bool Holds(const std::int32_t id, const Handler* handler) {
        const std::lock_guard lock(mutex_);
        const auto found = handlers_.find(id);
        return found != handlers_.end() && found->second.get() == handler;
    }

    // Removes the registration under `id` when it is `handler`; the handler is released outside the lock.
    void Remove(const std::int32_t id, const Handler* handler) {
        HandlerPtr removed;
        const std::lock_guard lock(mutex_);
        const auto found = handlers_.find(id);
        if (found != handlers_.end() && found->second.get() == handler) {
            removed = std::move(found->second);
            handlers_.erase(found);
        }
    }

    // Empties the registry and hands its handlers to the caller.
    Map TakeAll() {
        Map handlers;
        const std::lock_guard lock(mutex_);
        handlers.swap(handlers_);
        return handlers;
    }

    std::size_t Count() {
        const std::lock_guard lock(mutex_);
        return handlers_.size();
    }

    // Where ids are drawn from; empty restores DrawHandlerId. Tests force collisions with it.
    void SetIdSource(IdSource source) {
        const std::lock_guard lock(mutex_);
        idSource_ = std::move(source);
    }

private:
    static constexpr int kCreateTries = 3;

    std::int32_t DrawId() {
        IdSource source;
        {
            const std::lock_guard lock(mutex_);
            source = idSource_;
        }
        return source ? source() : DrawHandlerId();
    }

    const std::string handlerName_;
    std::mutex mutex_;
    Map handlers_;
    IdSource idSource_;
};

}  // namespace Vesk::RUVO::ModuleApiBase::Callbacks
