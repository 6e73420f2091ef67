#pragma once
// The interface of every SDK module: a disposable owner of one native module instance.
#include <cstdint>

namespace Vesk::RUVO::ModuleApiBase {

class IRuvoModule {
public:
    virtual ~IRuvoModule() = default;

    // The native instance the module's library handed out; 0 when there is none.
    virtual std::intptr_t NativeInstancePtr() const = 0;
    // True while the native instance exists and the module is not disposed.
    virtual bool IsNativeInstanceAvailable() const = 0;
    // Frees the native instance; later calls do nothing.
    virtual void Dispose() = 0;
};

// The native instance a module hands to another module's library; null for no module.
inline void* NativeInstanceOf(const IRuvoModule* module) noexcept {
    return reinterpret_cast<void*>(module != nullptr ? module->NativeInstancePtr() : 0);
}

}  // namespace Vesk::RUVO::ModuleApiBase
