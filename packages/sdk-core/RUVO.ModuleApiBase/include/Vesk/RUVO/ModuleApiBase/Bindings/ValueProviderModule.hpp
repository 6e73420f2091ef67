#pragma once
// One form for the modules that hold a single 32-bit id the SDK's libraries share (the
// sign-in client and sign-in source providers): get, set, and subscribe to its changes.
// The id is passed through unchecked. A module supplies its interface (an IValueProvider)
// and its native descriptor: `Module` (the C block), `ModuleName`, and the library loader
// (Load(), library, Instantiate, Free).
//
// Changes arrive on a native thread and run on the subscription's dispatcher (the module's
// own when none is given, by default direct).
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Vesk/RUVO/ModuleApiBase/Callbacks/CallbackEntry.hpp"
#include "Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsHandler.hpp"
#include "Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsManager.hpp"
#include "Vesk/RUVO/ModuleApiBase/IRuvoModule.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/IntPtrExtensions.hpp"
#include "Vesk/RUVO/ModuleApiBase/RuvoModule.hpp"
#include "Vesk/RUVO/ModuleApiBase/Threading/IThreadDispatcher.hpp"

namespace Vesk::RUVO::ModuleApiBase::Bindings {

class IValueProvider : public virtual IRuvoModule {
public:
    using ChangedCallback = std::function<void(std::int32_t value)>;

    // Every change until Unsubscribe; returns the library's callback handle.
    virtual std::int64_t Subscribe(
        ChangedCallback callback, std::shared_ptr<Callbacks::NativeAllocationsHandler>& nativeAllocationsHandler,
        std::shared_ptr<Threading::IThreadDispatcher> callbackThreadDispatcher = nullptr) = 0;
    virtual void Unsubscribe(std::int64_t callbackHandle) = 0;
    virtual std::int32_t Get() = 0;
    virtual void Set(std::int32_t value) = 0;
};

template <class Interface, class Binding>
class ValueProviderModule : public RuvoModule, public Interface {
public:
    using Module = typename Binding::Module;
    static constexpr std::int32_t SubscribeCallbackId = 0;

    std::int64_t Subscribe(
        IValueProvider::ChangedCallback callback,
        std::shared_ptr<Callbacks::NativeAllocationsHandler>& nativeAllocationsHandler,
        std::shared_ptr<Threading::IThreadDispatcher> callbackThreadDispatcher = nullptr) override {
        ThrowIfDisposed(Binding::ModuleName);
        nativeAllocationsHandler = Callbacks::NativeAllocationsManager::CreateHandler();
        Callbacks::NativeAllocationsManager::RegisterCallback(
            nativeAllocationsHandler, SubscribeCallbackId,
            [callback = std::move(callback)](const std::vector<std::any>& arguments) {
                if (callback) {
                    callback(std::any_cast<std::int32_t>(arguments.at(0)));
                }
            },
            callbackThreadDispatcher ? std::move(callbackThreadDispatcher) : callbackThreadDispatcher_);
        return nativeInstance_.api.subscribe(
            nativeInstance_.state, &SubscribeCallback,
            Marshaling::ToPointer(Callbacks::NativeAllocationsManager::GetAddress(nativeAllocationsHandler)));
    }

    void Unsubscribe(const std::int64_t callbackHandle) override {
        ThrowIfDisposed(Binding::ModuleName);
        nativeInstance_.api.unsubscribe(nativeInstance_.state, callbackHandle);
    }

    std::int32_t Get() override {
        ThrowIfDisposed(Binding::ModuleName);
        return nativeInstance_.api.get(nativeInstance_.state);
    }

    void Set(const std::int32_t value) override {
        ThrowIfDisposed(Binding::ModuleName);
        nativeInstance_.api.set(nativeInstance_.state, value);
    }

    // A null logger is passed as 0. No instance throws "Unable to instantiate <ModuleName> Module.".
    explicit ValueProviderModule(const IRuvoModule* const logger,
                                 std::shared_ptr<Threading::IThreadDispatcher> callbackThreadDispatcher = nullptr)
        : native_(Binding::Load()),
          callbackThreadDispatcher_(callbackThreadDispatcher
                                        ? std::move(callbackThreadDispatcher)
                                        : std::make_shared<Threading::DirectThreadDispatcher>()) {
        Module* const instance =
            native_.Instantiate(Marshaling::ToPointer(logger != nullptr ? logger->NativeInstancePtr() : 0));
        const auto address = Marshaling::ToAddress(instance);
        const auto block = Marshaling::IntPtrExtensions::AsStruct<Module>(address);
        if (!block) {
            ThrowUnableToInstantiate(Binding::ModuleName);
        }
        SetNativeInstancePtr(address, native_.library);
        nativeInstance_ = *block;
    }

protected:
    void ReleaseUnmanagedResources() override { native_.Free(reinterpret_cast<Module*>(NativeInstancePtr())); }

private:
    static void SubscribeCallback(const std::int32_t value, void* const userData) noexcept {
        static const std::string debugInfo = std::string(Binding::ModuleName) + ".Ruvo" + Binding::ModuleName +
                                             "ApiSubscribeCallback";
        Callbacks::RunCallbackEntry(debugInfo.c_str(), userData, SubscribeCallbackId,
                                    [value] { return std::vector<std::any>{std::any(value)}; });
    }

    Binding native_;
    Module nativeInstance_{};
    std::shared_ptr<Threading::IThreadDispatcher> callbackThreadDispatcher_;
};

}  // namespace Vesk::RUVO::ModuleApiBase::Bindings
