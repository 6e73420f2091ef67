/*
 * Declares a wrapper whose base class is configured at compile time by a descriptor, while the
 * wrapper itself adds the typed calls. Constructing it turns the modules and the config into
 * native arguments; after that, requests go out through the public methods and subscription data
 * comes in through the private static callback. The library's C types are merely declared here, so
 * including this header does not pull in the C header.
 */
#pragma once
// The terms-of-use module over libruvo-terms-of-use. Its ten module dependencies reach the
// library only as native instance pointers (0 for a null one).
#include <cstdint>
#include <string_view>

#include "Vesk/RUVO/ModuleApiBase/Bindings/NativeModule.hpp"
#include "Vesk/RUVO/TermsOfUse/API/ITermsOfUse.hpp"

// Declared at global scope, where the C header defines it; inside the namespace it would be a
// different type.
struct TermsOfUseModule;

namespace Vesk::RUVO::TermsOfUse::API {

struct TermsOfUseDescriptor {
    using Block = ::TermsOfUseModule;
    static constexpr std::string_view ModuleName = "TermsOfUse";
    static constexpr const char* LibraryName = "libruvo-terms-of-use";
    static constexpr const char* InstantiateSymbol = "ruvo_terms_of_use_instantiate";
    static constexpr const char* FreeSymbol = "ruvo_terms_of_use_free";
    // Same order as the constructor's module parameters; change both together.
    static constexpr ModuleApiBase::ModuleType Dependencies[] = {
        ModuleApiBase::ModuleType::Logger,          ModuleApiBase::ModuleType::DeviceInfo,
        ModuleApiBase::ModuleType::JsonRpc,         ModuleApiBase::ModuleType::TrackingIdProvider,
        ModuleApiBase::ModuleType::FileSystem,      ModuleApiBase::ModuleType::RootDirProvider,
        ModuleApiBase::ModuleType::UrlProvider,     ModuleApiBase::ModuleType::CuidProvider,
        ModuleApiBase::ModuleType::SessionKeyProvider, ModuleApiBase::ModuleType::Cloudstorage};
};

class TermsOfUse : public ModuleApiBase::Bindings::NativeModule<TermsOfUseDescriptor>, public ITermsOfUse {
public:
    using Descriptor = TermsOfUseDescriptor;
    using Dependency = const ModuleApiBase::IRuvoModule*;

    // Used twice, when Subscribe registers the callback and when the static callback delivers to
    // it; the two must agree.
    static constexpr std::int32_t RuvoTermsOfUseApiSubscribeSubscribeCallbackId = 0;

    // No instance throws "Unable to instantiate TermsOfUse Module.".
    TermsOfUse(Dependency logger, Dependency deviceInfo, Dependency jsonRpc, Dependency trackingIdProvider,
               Dependency fileSystem, Dependency rootDirProvider, Dependency urlProvider, Dependency cuidProvider,
               Dependency sessionKeyProvider, Dependency cloudStorage, const Data::TermsOfUseConfig& config,
               DispatcherPtr callbackThreadDispatcher = nullptr);

    std::int64_t Subscribe(Data::TermsOfUseSubscribeCallback subscribeCallback, HandlerPtr& nativeAllocationsHandler,
                           DispatcherPtr callbackThreadDispatcher = nullptr) override;
    void StartRegulationCheck(const std::optional<std::string>& minDisplayVersion) override;
    Data::TermsOfUseStatus GetRegulationStatus() override;
    void AcceptRegulation(const std::optional<std::string>& termsOfUseType) override;

private:
    // Static, so that its address fits a plain C function pointer; noexcept, because an exception
    // must not unwind into the library's frames.
    static void RuvoTermsOfUseApiSubscribeSubscribeCallback(Marshaling_C_API_TermsOfUseData data, void* userData) noexcept;
};

}  // namespace Vesk::RUVO::TermsOfUse::API
