#pragma once
// The base of every SDK module binding: it owns one native module instance, which the
// derived constructor stores and ReleaseUnmanagedResources frees, once, at Dispose.
// There is no finalizer: a module never disposed keeps its instance until the process ends.
//
// Every operation of a binding calls ThrowIfDisposed first, so a call after Dispose
// throws ObjectDisposedException instead of reaching freed native memory.
#include <cstdint>
#include <string_view>

#include "Vesk/RUVO/ModuleApiBase/IRuvoModule.hpp"

namespace Vesk::RUVO::ModuleApiBase {

class RuvoModule : public virtual IRuvoModule {
public:
    ~RuvoModule() override = default;
    RuvoModule(const RuvoModule&) = delete;
    RuvoModule& operator=(const RuvoModule&) = delete;

    std::intptr_t NativeInstancePtr() const final { return nativeInstancePtr_; }
    bool IsNativeInstanceAvailable() const final { return nativeInstancePtr_ != 0 && !disposed_; }
    void Dispose() final { Dispose(true); }

protected:
    RuvoModule() = default;

    // Frees the native instance (the library's free function); empty in the base.
    virtual void ReleaseUnmanagedResources() {}
    void Dispose(bool disposing);

    void SetNativeInstancePtr(std::intptr_t instance) noexcept { nativeInstancePtr_ = instance; }
    // Throws ObjectDisposedException naming the module when the instance is gone.
    void ThrowIfDisposed(std::string_view moduleName) const;

private:
    std::intptr_t nativeInstancePtr_ = 0;
    bool disposed_ = false;
};

// "Unable to instantiate <ClassName> Module.", thrown when instantiate returns 0.
[[noreturn]] void ThrowUnableToInstantiate(std::string_view className);
// The constructor of a module compiled out of the build: "The Ads Module has been excluded
// from the build using the preprocessing directive 'EXCLUDE_RUVO_ADS' and cannot be instantiated."
[[noreturn]] void ThrowExcludedFromBuild(std::string_view moduleName, std::string_view directive);

}  // namespace Vesk::RUVO::ModuleApiBase
