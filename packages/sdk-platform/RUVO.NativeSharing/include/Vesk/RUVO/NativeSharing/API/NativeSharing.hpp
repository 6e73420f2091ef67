/*
 * Declares a sharing interface for text, images and videos, and the class that implements it over
 * a native function table. A share operation registers its result callback under the id of its
 * kind and passes a static entry point to the native side, which reports back through it with a
 * result struct and userData. The handler made for that registration goes out through a reference
 * parameter, while the returned 64-bit number comes straight from the native function.
 */
#pragma once
// The native sharing module, excluded from this build: its interface, records and C types
// stay declared, no native library is bound, and the constructor always throws "The
// NativeSharing Module has been excluded from the build using the preprocessing directive
// 'EXCLUDE_RUVO_NATIVE_SHARING' and cannot be instantiated.".
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsHandler.hpp"
#include "Vesk/RUVO/ModuleApiBase/ModuleType.hpp"
#include "Vesk/RUVO/ModuleApiBase/RuvoModule.hpp"
#include "Vesk/RUVO/ModuleApiBase/Threading/IThreadDispatcher.hpp"
#include "Vesk/RUVO/NativeSharing/Data/NativeSharingData.hpp"

namespace Vesk::RUVO::NativeSharing::API {

using HandlerPtr = std::shared_ptr<ModuleApiBase::Callbacks::NativeAllocationsHandler>;
using DispatcherPtr = std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher>;
using Data::Text;

// IRuvoModule is a virtual base, so a class that reaches it again along another virtual path still
// holds a single copy.
class INativeSharing : public virtual ModuleApiBase::IRuvoModule {
public:
    virtual bool IsSupported() = 0;
    // The optional parameters are replaced by the record as the library left it.
    virtual std::int64_t ShareText(const Text& text, Data::NativeSharingResultCallback callback,
                                   std::shared_ptr<Data::NativeSharingOptionalShareTextParams>& optionalParams,
                                   HandlerPtr& nativeAllocationsHandler, DispatcherPtr callbackThreadDispatcher = nullptr) = 0;
    // Despite its name, optionalParams has to point to a record whose TrackingParams is set: the
    // implementation throws NullReferenceException when either is null.
    virtual std::int64_t ShareImage(const Text& filePath, Data::NativeSharingResultCallback callback,
                                    std::shared_ptr<Data::NativeSharingOptionalShareImageParams>& optionalParams,
                                    HandlerPtr& nativeAllocationsHandler, DispatcherPtr callbackThreadDispatcher = nullptr) = 0;
    // Same contract as ShareImage. The parameter record is a distinct type, so an image record
    // cannot be passed here by mistake.
    virtual std::int64_t ShareVideo(const Text& filePath, Data::NativeSharingResultCallback callback,
                                    std::shared_ptr<Data::NativeSharingOptionalShareVideoParams>& optionalParams,
                                    HandlerPtr& nativeAllocationsHandler, DispatcherPtr callbackThreadDispatcher = nullptr) = 0;
};

struct NativeSharingDescriptor {
    static constexpr std::string_view ModuleName = "NativeSharing";
    // Lines up one to one with the constructor's seven dependency parameters, from Logger to
    // AndroidLifecycle; keep the two in step.
    static constexpr ModuleApiBase::ModuleType Dependencies[] = {
        ModuleApiBase::ModuleType::Logger,          ModuleApiBase::ModuleType::CuidProvider,
        ModuleApiBase::ModuleType::FileSystem,      ModuleApiBase::ModuleType::RootDirProvider,
        ModuleApiBase::ModuleType::Tracking,        ModuleApiBase::ModuleType::AndroidActivityProvider,
        ModuleApiBase::ModuleType::AndroidLifecycle};
    // The constructor passes this name, with ModuleName, to ThrowExcludedFromBuild for the error
    // text.
    static constexpr const char* ExclusionDirective = "EXCLUDE_RUVO_NATIVE_SHARING";
};

class NativeSharing : public ModuleApiBase::RuvoModule, public INativeSharing {
public:
    using Descriptor = NativeSharingDescriptor;
    using Dependency = const ModuleApiBase::IRuvoModule*;
    // The ids tell the three callback kinds apart. Each is used twice, once when the callback is
    // registered and once in the matching static entry point, and the two uses must agree.
    static constexpr std::int32_t RuvoNativeSharingApiShareTextCallbackId = 0;
    static constexpr std::int32_t RuvoNativeSharingApiShareImageCallbackId = 1;
    static constexpr std::int32_t RuvoNativeSharingApiShareVideoCallbackId = 2;

    // All seven dependencies have the same pointer type, so the compiler cannot notice two that
    // are swapped.
    NativeSharing(Dependency logger, Dependency cuidProvider, Dependency fileSystem, Dependency rootDirProvider,
                  Dependency tracking, Dependency activityProvider, Dependency lifecycleModule,
                  DispatcherPtr callbackThreadDispatcher = nullptr);

    bool IsSupported() override;
    std::int64_t ShareText(const Text& text, Data::NativeSharingResultCallback callback,
                           std::shared_ptr<Data::NativeSharingOptionalShareTextParams>& optionalParams,
                           HandlerPtr& nativeAllocationsHandler, DispatcherPtr callbackThreadDispatcher = nullptr) override;
    std::int64_t ShareImage(const Text& filePath, Data::NativeSharingResultCallback callback,
                            std::shared_ptr<Data::NativeSharingOptionalShareImageParams>& optionalParams,
                            HandlerPtr& nativeAllocationsHandler, DispatcherPtr callbackThreadDispatcher = nullptr) override;
    std::int64_t ShareVideo(const Text& filePath, Data::NativeSharingResultCallback callback,
                            std::shared_ptr<Data::NativeSharingOptionalShareVideoParams>& optionalParams,
                            HandlerPtr& nativeAllocationsHandler, DispatcherPtr callbackThreadDispatcher = nullptr) override;

    // Static, because the C table takes a plain function pointer with no object; userData carries
    // the context instead. As it is noexcept, an exception that got out would end the process
    // through std::terminate.
    static void RuvoNativeSharingApiShareTextCallback(Data::Marshaling_C_API_NativeSharingResult result, void* userData) noexcept;
    static void RuvoNativeSharingApiShareImageCallback(Data::Marshaling_C_API_NativeSharingResult result, void* userData) noexcept;
    static void RuvoNativeSharingApiShareVideoCallback(Data::Marshaling_C_API_NativeSharingResult result, void* userData) noexcept;

private:
    // Makes a new handler for one call and registers the callback in it under the id.
    HandlerPtr Register(std::int32_t id, Data::NativeSharingResultCallback callback, DispatcherPtr dispatcher);

    // Value-initialised, so the state and the function pointers start out null.
    Data::NativeSharingModule nativeInstance_{};
    // Used for a share call that passes no dispatcher of its own.
    DispatcherPtr callbackThreadDispatcher_;
};

}  // namespace Vesk::RUVO::NativeSharing::API
