#pragma once
// The base of every SDK module binding: it owns one native module instance, which the
// derived constructor stores and ReleaseUnmanagedResources frees, once, at Dispose.
// There is no finalizer: a module never disposed keeps its instance until the process ends,
// and its library stays loaded until then too (the instance may run threads in its code).
//
// Dispose marks the module disposed before it frees anything, so a callback or task that
// reaches the module during the free finds it gone and throws instead of using the instance.
//
// Every operation of a binding calls ThrowIfDisposed first, so a call after Dispose
// throws ObjectDisposedException instead of reaching freed native memory.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string_view>

#include "Vesk/RUVO/ModuleApiBase/IRuvoModule.hpp"
#include "Vesk/RUVO/ModuleApiBase/Native/NativeLibrary.hpp"

namespace Vesk::RUVO::ModuleApiBase {

class RuvoModule : public virtual IRuvoModule {
public:
    ~RuvoModule() override;
    RuvoModule(const RuvoModule&) = delete;
    RuvoModule& operator=(const RuvoModule&) = delete;

    std::intptr_t NativeInstancePtr() const final { return nativeInstancePtr_.load(); }
    bool IsNativeInstanceAvailable() const final { return nativeInstancePtr_.load() != 0 && !disposed_.load(); }
    void Dispose() final { Dispose(true); }

protected:
    RuvoModule() = default;

    // Frees the native instance (the library's free function); empty in the base.
    virtual void ReleaseUnmanagedResources() {}
    void Dispose(bool disposing);

    // The instance and the library it was made from, which stays loaded while it lives.
    void SetNativeInstancePtr(std::intptr_t instance,
                              std::shared_ptr<Native::NativeLibrary> library = nullptr) noexcept {
        library_ = std::move(library);
        nativeInstancePtr_ = instance;
    }
    // Throws ObjectDisposedException naming the module when the instance is gone.
    void ThrowIfDisposed(std::string_view moduleName) const;

private:
    std::atomic<std::intptr_t> nativeInstancePtr_{0};
    std::atomic<bool> disposed_{false};
    std::shared_ptr<Native::NativeLibrary> library_;
};

// "Unable to instantiate <ClassName> Module.", thrown when instantiate returns 0.
[[noreturn]] void ThrowUnableToInstantiate(std::string_view className);
// The constructor of a module compiled out of the build: "The Ads Module has been excluded
// from the build using the preprocessing directive 'EXCLUDE_RUVO_ADS' and cannot be instantiated."
[[noreturn]] void ThrowExcludedFromBuild(std::string_view moduleName, std::string_view directive);

}  // namespace Vesk::RUVO::ModuleApiBase
