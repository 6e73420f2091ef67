/*
 * Exposes reading, writing and watching a core user id as calls on a native library. The
 * descriptor gives the NativeModule base its block type, library name and symbol names as
 * compile-time constants, and the class joins that base to the interface. Subscribe and the static
 * callback work as a pair: both use the same callback id, so a native notification finds the
 * function registered for it.
 */
#pragma once
// The core-user-id provider over libruvo-cuid-provider (48-byte block, four entries).
#include <cstdint>
#include <string_view>

#include "Vesk/RUVO/CuidProvider/API/ICuidProvider.hpp"
#include "Vesk/RUVO/ModuleApiBase/Bindings/NativeModule.hpp"

// Declared at global scope to match the type in the C header, which only the source file includes.
struct CuidProviderModule;

namespace Vesk::RUVO::CuidProvider::API {

struct CuidProviderDescriptor {
    using Block = ::CuidProviderModule;
    static constexpr std::string_view ModuleName = "CuidProvider";
    static constexpr const char* LibraryName = "libruvo-cuid-provider";
    static constexpr const char* InstantiateSymbol = "ruvo_cuid_provider_instantiate";
    static constexpr const char* FreeSymbol = "ruvo_cuid_provider_free";
    static constexpr ModuleApiBase::ModuleType Dependencies[] = {ModuleApiBase::ModuleType::Logger};
};

class CuidProvider : public ModuleApiBase::Bindings::NativeModule<CuidProviderDescriptor>,
                     public ICuidProvider {
public:
    using Descriptor = CuidProviderDescriptor;
    static constexpr std::int32_t RuvoCuidProviderApiSubscribeCallbackId = 0;

    // A null logger is passed as 0. No instance throws "Unable to instantiate CuidProvider Module.".
    explicit CuidProvider(const ModuleApiBase::IRuvoModule* logger,
                          DispatcherPtr callbackThreadDispatcher = nullptr);

    std::int64_t Subscribe(Data::CuidChangedCallback callback, HandlerPtr& nativeAllocationsHandler,
                           DispatcherPtr callbackThreadDispatcher = nullptr) override;
    void Unsubscribe(std::int64_t handle) override;
    std::int64_t Get() override;
    void Set(std::int64_t coreUserId) override;

    // Static so that it converts to a plain C function pointer; userData carries the context. An
    // exception escaping it would end the process, not unwind into native frames.
    static void RuvoCuidProviderApiSubscribeCallback(std::int64_t coreUserId, void* userData) noexcept;
};

}  // namespace Vesk::RUVO::CuidProvider::API
