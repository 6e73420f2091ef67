#pragma once
// The URL provider module over libruvo-url-provider. Every endpoint is read by two calls:
// the first asks for the length (the terminating zero included), the second fills a
// buffer of that length. A length of 0 answers "" (there is no text to read); a second
// call that needs a different length (the session key changed in between) throws
// InvalidOperationException "Failed to assign \"buffer\"." instead of returning a cut text.
#include <string>
#include <string_view>

#include "Vesk/RUVO/Logger/API/Logger.hpp"
#include "Vesk/RUVO/ModuleApiBase/Bindings/NativeModule.hpp"
#include "Vesk/RUVO/SessionKeyProvider/API/SessionKeyProvider.hpp"
#include "Vesk/RUVO/UrlProvider/API/IUrlProvider.hpp"

struct UrlProviderModule;

namespace Vesk::RUVO::UrlProvider::API {

struct UrlProviderDescriptor {
    using Block = ::UrlProviderModule;
    static constexpr std::string_view ModuleName = "UrlProvider";
    static constexpr const char* LibraryName = "libruvo-url-provider";
    static constexpr const char* InstantiateSymbol = "ruvo_url_provider_instantiate";
    static constexpr const char* FreeSymbol = "ruvo_url_provider_free";
    static constexpr ModuleApiBase::ModuleType Dependencies[] = {
        ModuleApiBase::ModuleType::Logger, ModuleApiBase::ModuleType::SessionKeyProvider};
};

class UrlProvider : public ModuleApiBase::Bindings::NativeModule<UrlProviderDescriptor>, public IUrlProvider {
public:
    using Descriptor = UrlProviderDescriptor;
    static constexpr const char* FailedToAssignMessage = "Failed to assign \"buffer\".";

    // Null modules are passed as 0; the texts live only for the call. No instance throws
    // "Unable to instantiate UrlProvider Module.".
    UrlProvider(const Logger::API::Logger* logger, const SessionKeyProvider::API::SessionKeyProvider* session,
                const std::string& jsonRpcEndpoint, const std::string& trackingEndpoint,
                const std::string& directMessageEndpoint);

    void JsonRpcEndpoint(std::optional<std::string>& buffer) override;
    void JsonRpcEndpointWithSessionKey(std::optional<std::string>& buffer) override;
    void TrackingEndpoint(std::optional<std::string>& buffer) override;
    void DirectMessageEndpointWithSessionKey(std::optional<std::string>& buffer) override;
};

}  // namespace Vesk::RUVO::UrlProvider::API
