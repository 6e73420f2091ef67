#include "Vesk/RUVO/UrlProvider/API/UrlProvider.hpp"

#include <cstdint>
#include <limits>

#include <Runtime/Exceptions.hpp>

#include "Vesk/RUVO/ModuleApiBase/Helpers/AutoAllocHGlobal.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/IntPtrExtensions.hpp"

namespace Vesk::RUVO::UrlProvider {

namespace Marshaling = ModuleApiBase::Marshaling;

Native::NativeRuvo Native::NativeRuvo::Load() {
    NativeRuvo native;
    native.library = ModuleApiBase::Native::NativeLibrary::Load(UrlProviderDllImportName);
    native.Instantiate =
        native.library->Symbol<decltype(&::ruvo_url_provider_instantiate)>("ruvo_url_provider_instantiate");
    native.Free = native.library->Symbol<decltype(&::ruvo_url_provider_free)>("ruvo_url_provider_free");
    return native;
}

namespace API {

UrlProvider::UrlProvider(const Logger::API::Logger* const logger,
                         const SessionKeyProvider::API::SessionKeyProvider* const session,
                         const std::string& jsonRpcEndpoint, const std::string& trackingEndpoint,
                         const std::string& directMessageEndpoint)
    : native_(Native::NativeRuvo::Load()) {
    UrlProviderModule* const instance =
        native_.Instantiate(ModuleApiBase::NativeInstanceOf(logger), ModuleApiBase::NativeInstanceOf(session), jsonRpcEndpoint.c_str(), trackingEndpoint.c_str(),
                            directMessageEndpoint.c_str());
    const auto address = Marshaling::ToAddress(instance);
    const auto block = Marshaling::IntPtrExtensions::AsStruct<UrlProviderModule>(address);
    if (!block) {
        ModuleApiBase::ThrowUnableToInstantiate("UrlProvider");
    }
    SetNativeInstancePtr(address, native_.library);
    nativeInstance_ = *block;
}

void UrlProvider::JsonRpcEndpoint(std::optional<std::string>& buffer) {
    ThrowIfDisposed("UrlProvider");
    Read(nativeInstance_.api.json_rpc_endpoint, buffer);
}

void UrlProvider::JsonRpcEndpointWithSessionKey(std::optional<std::string>& buffer) {
    ThrowIfDisposed("UrlProvider");
    Read(nativeInstance_.api.json_rpc_endpoint_with_session_key, buffer);
}

void UrlProvider::TrackingEndpoint(std::optional<std::string>& buffer) {
    ThrowIfDisposed("UrlProvider");
    Read(nativeInstance_.api.tracking_endpoint, buffer);
}

void UrlProvider::DirectMessageEndpointWithSessionKey(std::optional<std::string>& buffer) {
    ThrowIfDisposed("UrlProvider");
    Read(nativeInstance_.api.direct_message_endpoint_with_session_key, buffer);
}

void UrlProvider::Read(const UrlProviderEndpointEntry entry, std::optional<std::string>& buffer) const {
    buffer.reset();
    std::uint64_t required = 0;
    entry(nativeInstance_.state, nullptr, 0, &required);
    // No room even for the terminating zero: there is no text (length - 1 would wrap).
    if (required == 0) {
        buffer = std::string();
        return;
    }
    // The buffer size is a 32-bit count.
    if (required > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
        throw ::Runtime::InvalidOperationException(FailedToAssignMessage);
    }
    ModuleApiBase::Helpers::AutoAllocHGlobal native(static_cast<std::int32_t>(required));
    const std::uint64_t length = required;
    entry(nativeInstance_.state, static_cast<char*>(native.Ptr()), length, &required);
    if (length != required) {
        throw ::Runtime::InvalidOperationException(FailedToAssignMessage);
    }
    buffer = std::string(static_cast<const char*>(native.Ptr()), static_cast<std::size_t>(length - 1));
}

void UrlProvider::ReleaseUnmanagedResources() {
    native_.Free(reinterpret_cast<UrlProviderModule*>(NativeInstancePtr()));
}

}  // namespace API

}  // namespace Vesk::RUVO::UrlProvider
