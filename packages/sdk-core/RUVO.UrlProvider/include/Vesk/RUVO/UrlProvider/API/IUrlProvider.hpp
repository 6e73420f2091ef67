#pragma once
// The SDK's service endpoints. Each operation sets buffer to the endpoint's text, or
// leaves it absent when it throws.
#include <optional>
#include <string>

#include "Vesk/RUVO/ModuleApiBase/IRuvoModule.hpp"

namespace Vesk::RUVO::UrlProvider::API {

class IUrlProvider : public virtual ModuleApiBase::IRuvoModule {
public:
    virtual void JsonRpcEndpoint(std::optional<std::string>& buffer) = 0;
    virtual void JsonRpcEndpointWithSessionKey(std::optional<std::string>& buffer) = 0;
    virtual void TrackingEndpoint(std::optional<std::string>& buffer) = 0;
    virtual void DirectMessageEndpointWithSessionKey(std::optional<std::string>& buffer) = 0;
};

}  // namespace Vesk::RUVO::UrlProvider::API
