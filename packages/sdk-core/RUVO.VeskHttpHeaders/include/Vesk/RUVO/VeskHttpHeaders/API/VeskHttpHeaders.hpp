/*
 * Declares the header interface, the descriptor that names the native library and its exports, and
 * the module class that joins the two. A GetHeaders call goes down to the library, which reports
 * back through a static C-style function; that function turns the raw texts into optional strings
 * and uses userData to reach the caller's std::function. A dispatcher can be given at construction
 * or for a single GetHeaders call. Construction comes first, as it obtains the native instance.
 */
#pragma once
// The standard HTTP headers of the SDK's server-facing libraries, over
// libruvo-vesk-http-headers. GetHeaders reports each header through the callback while
// the caller's handler is registered; SetHeader sets one.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Vesk/RUVO/ModuleApiBase/Bindings/NativeModule.hpp"
#include "Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsHandler.hpp"
#include "Vesk/RUVO/ModuleApiBase/Threading/IThreadDispatcher.hpp"

// The descriptor's alias needs only this declaration; the source file includes the C header.
struct VeskHttpHeadersModule;

namespace Vesk::RUVO::VeskHttpHeaders::API {

using VeskHttpHeadersGetHeadersCallback =
    std::function<void(const std::optional<std::string>& key, const std::optional<std::string>& value)>;
using HandlerPtr = std::shared_ptr<ModuleApiBase::Callbacks::NativeAllocationsHandler>;
using DispatcherPtr = std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher>;

// The virtual base gives a class that reaches IRuvoModule by several virtual paths a single copy
// of it.
class IVeskHttpHeaders : public virtual ModuleApiBase::IRuvoModule {
public:
    // The handler is a reference to a shared pointer, so the call can give one back to the caller.
    virtual bool GetHeaders(VeskHttpHeadersGetHeadersCallback callback, HandlerPtr& nativeAllocationsHandler,
                            DispatcherPtr callbackThreadDispatcher = nullptr) = 0;
    // An absent key or value reaches the library as a null pointer, which differs from an empty
    // string.
    virtual bool SetHeader(const std::optional<std::string>& key, const std::optional<std::string>& value) = 0;
};

struct VeskHttpHeadersDescriptor {
    using Block = ::VeskHttpHeadersModule;
    static constexpr std::string_view ModuleName = "VeskHttpHeaders";
    static constexpr const char* LibraryName = "libruvo-vesk-http-headers";
    static constexpr const char* InstantiateSymbol = "ruvo_vesk_http_headers_instantiate";
    static constexpr const char* FreeSymbol = "ruvo_vesk_http_headers_free";
    // Listed in the same order as the constructor's first two arguments.
    static constexpr ModuleApiBase::ModuleType Dependencies[] = {ModuleApiBase::ModuleType::Logger,
                                                                 ModuleApiBase::ModuleType::DeviceInfo};
};

class VeskHttpHeaders : public ModuleApiBase::Bindings::NativeModule<VeskHttpHeadersDescriptor>,
                        public IVeskHttpHeaders {
public:
    using Descriptor = VeskHttpHeadersDescriptor;
    // GetHeaders registers under this id and the static callback delivers under it, so both must
    // use the same one.
    static constexpr std::int32_t RuvoVeskHttpHeadersApiGetHeadersCallbackId = 0;

    // The logger and device-information modules pass as their native instances (0 for
    // null). No instance throws "Unable to instantiate VeskHttpHeaders Module.".
    VeskHttpHeaders(const ModuleApiBase::IRuvoModule* logger, const ModuleApiBase::IRuvoModule* deviceInfo,
                    std::int32_t veskAppId, const std::string& appVersion, DispatcherPtr callbackThreadDispatcher = nullptr);

    bool GetHeaders(VeskHttpHeadersGetHeadersCallback callback, HandlerPtr& nativeAllocationsHandler,
                    DispatcherPtr callbackThreadDispatcher = nullptr) override;
    bool SetHeader(const std::optional<std::string>& key, const std::optional<std::string>& value) override;

    // Static, so that its address can be given to the C library. Because it is noexcept, an
    // escaping exception would end the process.
    static void RuvoVeskHttpHeadersApiGetHeadersCallback(const char* key, const char* value, void* userData) noexcept;
};

}  // namespace Vesk::RUVO::VeskHttpHeaders::API
