/*
 * Copies endpoint texts out of the native URL provider into the caller's optional string. Each
 * public method gets the block and its function table from Native(), picks one table entry and
 * passes it to Read, which does the sizing, the allocation and the copy. The constructor has to
 * succeed first, since it obtains the instance those calls use.
 */
#include "Vesk/RUVO/UrlProvider/API/UrlProvider.hpp"

#include <cstdint>
#include <limits>

#include <Runtime/Exceptions.hpp>

#include "Vesk/RUVO/ModuleApiBase/Helpers/AutoAllocHGlobal.hpp"
#include "ruvo_url_provider.h"

namespace Vesk::RUVO::UrlProvider::API {

using ModuleApiBase::NativeInstanceOf;

namespace {

// Reads one endpoint with the two calls the header describes.
void Read(const UrlProviderModule& native, const UrlProviderEndpointEntry entry,
          std::optional<std::string>& buffer) {
    // Cleared first, so that a throw below leaves the caller with no value rather than with the
    // old text.
    buffer.reset();
    std::uint64_t required = 0;
    // A null buffer of size 0 asks only for the length, for example 6 for "https" with its zero.
    entry(native.state, nullptr, 0, &required);
    // No room even for the terminating zero: there is no text (length - 1 would wrap).
    if (required == 0) {
        buffer = std::string();
        return;
    }
    // The buffer size is a 32-bit count.
    if (required > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
        throw ::Runtime::InvalidOperationException(UrlProvider::FailedToAssignMessage);
    }
    ModuleApiBase::Helpers::AutoAllocHGlobal text(static_cast<std::int32_t>(required));
    // Kept apart because the second call overwrites required, and the two are compared afterwards.
    const std::uint64_t length = required;
    entry(native.state, static_cast<char*>(text.Ptr()), length, &required);
    if (length != required) {
        throw ::Runtime::InvalidOperationException(UrlProvider::FailedToAssignMessage);
    }
    // Leaves out the terminating zero: a length of 6 gives 5 characters. The length is at least 1
    // here.
    buffer = std::string(static_cast<const char*>(text.Ptr()), static_cast<std::size_t>(length - 1));
}

}  // namespace

UrlProvider::UrlProvider(const Logger::API::Logger* const logger,
                         const SessionKeyProvider::API::SessionKeyProvider* const session,
                         const std::string& jsonRpcEndpoint, const std::string& trackingEndpoint,
                         const std::string& directMessageEndpoint) {
    Instantiate<decltype(&::ruvo_url_provider_instantiate)>(
        NativeInstanceOf(logger), NativeInstanceOf(session), jsonRpcEndpoint.c_str(),
        trackingEndpoint.c_str(), directMessageEndpoint.c_str());
}

void UrlProvider::JsonRpcEndpoint(std::optional<std::string>& buffer) {
    // This local keeps what Native() returned until Read has made both calls through it.
    const auto native = Native();
    Read(native.block, native.api.json_rpc_endpoint, buffer);
}

void UrlProvider::JsonRpcEndpointWithSessionKey(std::optional<std::string>& buffer) {
    const auto native = Native();
    Read(native.block, native.api.json_rpc_endpoint_with_session_key, buffer);
}

void UrlProvider::TrackingEndpoint(std::optional<std::string>& buffer) {
    const auto native = Native();
    Read(native.block, native.api.tracking_endpoint, buffer);
}

void UrlProvider::DirectMessageEndpointWithSessionKey(std::optional<std::string>& buffer) {
    const auto native = Native();
    Read(native.block, native.api.direct_message_endpoint_with_session_key, buffer);
}

}  // namespace Vesk::RUVO::UrlProvider::API
