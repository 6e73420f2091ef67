#pragma once
// The URL provider module over libruvo-url-provider. Every endpoint is read by two calls:
// the first asks for the length (the terminating zero included), the second fills a
// buffer of that length. A length of 0 answers "" (there is no text to read); a second
// call that needs a different length (the session key changed in between) throws
// InvalidOperationException "Failed to assign \"buffer\"." instead of returning a cut text.
#include <string>

#include "Vesk/RUVO/Logger/API/Logger.hpp"
#include "Vesk/RUVO/ModuleApiBase/RuvoModule.hpp"
#include "Vesk/RUVO/SessionKeyProvider/API/SessionKeyProvider.hpp"
#include "Vesk/RUVO/UrlProvider/API/IUrlProvider.hpp"
#include "Vesk/RUVO/UrlProvider/Native/NativeRuvo.hpp"

namespace Vesk::RUVO::UrlProvider::API {

class UrlProvider : public ModuleApiBase::RuvoModule, public IUrlProvider {
public:
    static constexpr const char* FailedToAssignMessage = "Failed to assign \"buffer\".";

    // Null modules are passed as 0; the texts live only for the call. No instance throws
    // "Unable to instantiate UrlProvider Module.".
    UrlProvider(const Logger::API::Logger* logger, const SessionKeyProvider::API::SessionKeyProvider* session,
                const std::string& jsonRpcEndpoint, const std::string& trackingEndpoint,
                const std::string& directMessageEndpoint);
    ~UrlProvider() override = default;

    void JsonRpcEndpoint(std::optional<std::string>& buffer) override;
    void JsonRpcEndpointWithSessionKey(std::optional<std::string>& buffer) override;
    void TrackingEndpoint(std::optional<std::string>& buffer) override;
    void DirectMessageEndpointWithSessionKey(std::optional<std::string>& buffer) override;

protected:
    void ReleaseUnmanagedResources() override;

private:
    void Read(UrlProviderEndpointEntry entry, std::optional<std::string>& buffer) const;

    Native::NativeRuvo native_;
    UrlProviderModule nativeInstance_{};
};

}  // namespace Vesk::RUVO::UrlProvider::API
