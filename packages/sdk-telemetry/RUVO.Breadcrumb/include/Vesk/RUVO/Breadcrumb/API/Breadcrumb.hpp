/*
 * Ties the breadcrumb library to the generic NativeModule base and declares the class that callers
 * use. The descriptor supplies the block type, the library and symbol names and the one
 * dependency, while the class adds the calls and the static entry through which messages return.
 */
#pragma once
// The breadcrumb module over libruvo-breadcrumb (40-byte block, three entries).
#include <cstdint>
#include <string_view>

#include "Vesk/RUVO/Breadcrumb/API/IBreadcrumb.hpp"
#include "Vesk/RUVO/ModuleApiBase/Bindings/NativeModule.hpp"

// Declared at global scope as the library's C type. The forward declaration keeps
// ruvo_breadcrumb.h out of this header; the source file includes it before touching the block's
// fields.
struct BreadcrumbModule;

namespace Vesk::RUVO::Breadcrumb::API {

struct BreadcrumbDescriptor {
    using Block = ::BreadcrumbModule;
    static constexpr std::string_view ModuleName = "Breadcrumb";
    static constexpr const char* LibraryName = "libruvo-breadcrumb";
    static constexpr const char* InstantiateSymbol = "ruvo_breadcrumb_instantiate";
    static constexpr const char* FreeSymbol = "ruvo_breadcrumb_free";
    static constexpr ModuleApiBase::ModuleType Dependencies[] = {ModuleApiBase::ModuleType::Logger};
};

class Breadcrumb : public ModuleApiBase::Bindings::NativeModule<BreadcrumbDescriptor>, public IBreadcrumb {
public:
    using Descriptor = BreadcrumbDescriptor;
    // Subscribe registers under this id and the static entry delivers under it, so both must use
    // this constant.
    static constexpr std::int32_t RuvoBreadcrumbApiSubscribeCallbackId = 0;

    // A null logger is passed as 0. No instance throws "Unable to instantiate Breadcrumb Module.".
    explicit Breadcrumb(const ModuleApiBase::IRuvoModule* logger,
                        DispatcherPtr callbackThreadDispatcher = nullptr);

    void ReportError(const std::string& message) override;
    std::int64_t Subscribe(Data::BreadcrumbCallback callback, HandlerPtr& nativeAllocationsHandler,
                           DispatcherPtr callbackThreadDispatcher = nullptr) override;
    bool Unsubscribe(std::int64_t id) override;

    static void RuvoBreadcrumbApiSubscribeCallback(const char* message, void* userData) noexcept;
};

}  // namespace Vesk::RUVO::Breadcrumb::API
