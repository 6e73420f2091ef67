#pragma once
// The callbacks of one pending native request or live subscription. The caller that
// started the request receives the handler, owns it, and disposes it when it wants no
// more answers; after Dispose no answer reaches the request's callbacks.
#include <cstdint>

namespace Vesk::RUVO::ModuleApiBase::Callbacks {

class NativeAllocationsHandler {
public:
    static constexpr std::int32_t InvalidId = -1;

    explicit NativeAllocationsHandler(std::int32_t id = InvalidId) : id_(id) {}
    virtual ~NativeAllocationsHandler() = default;
    NativeAllocationsHandler(const NativeAllocationsHandler&) = delete;
    NativeAllocationsHandler& operator=(const NativeAllocationsHandler&) = delete;

    std::int32_t Id() const noexcept { return id_; }
    // The user data handed to native code: the id sign-extended to pointer width.
    std::intptr_t Address() const noexcept { return static_cast<std::intptr_t>(id_); }

    // Drops the request's callbacks so that later answers with this id reach nobody.
    virtual void Dispose() { disposed_ = true; }
    bool IsDisposed() const noexcept { return disposed_; }

private:
    std::int32_t id_;
    bool disposed_ = false;
};

}  // namespace Vesk::RUVO::ModuleApiBase::Callbacks
