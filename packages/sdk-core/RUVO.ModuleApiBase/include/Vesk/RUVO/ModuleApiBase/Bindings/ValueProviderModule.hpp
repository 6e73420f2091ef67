#pragma once
// One form for the modules that hold a single 32-bit id the SDK's libraries share (the
// sign-in client and sign-in source providers): get, set, and subscribe to its changes.
// The id is passed through unchecked. A module supplies its interface (an IValueProvider)
// and its descriptor (see NativeModule); the library's block is the same shape for each.
//
// The members read the library's block, whose C header only the module's source includes.
// So the module's public header declares the instance extern, after its class:
//
//   extern template class Vesk::RUVO::ModuleApiBase::Bindings::ValueProviderModule<
//       ISignInClientProvider, SignInClientProviderDescriptor>;
//
// and its source includes the C header, then defines it (`template class ...;`).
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

#include "Vesk/RUVO/ModuleApiBase/Bindings/NativeModule.hpp"
#include "Vesk/RUVO/ModuleApiBase/Callbacks/TypedCallback.hpp"
#include "Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsHandler.hpp"
#include "Vesk/RUVO/ModuleApiBase/IRuvoModule.hpp"
#include "Vesk/RUVO/ModuleApiBase/Threading/IThreadDispatcher.hpp"

namespace Vesk::RUVO::ModuleApiBase::Bindings {

class IValueProvider : public virtual IRuvoModule {
public:
    using ChangedCallback = std::function<void(std::int32_t value)>;

    // Every change until Unsubscribe; returns the library's callback handle.
    virtual std::int64_t Subscribe(
        ChangedCallback callback,
        std::shared_ptr<Callbacks::NativeAllocationsHandler>& nativeAllocationsHandler,
        std::shared_ptr<Threading::IThreadDispatcher> callbackThreadDispatcher = nullptr) = 0;
    virtual void Unsubscribe(std::int64_t callbackHandle) = 0;
    virtual std::int32_t Get() = 0;
    virtual void Set(std::int32_t value) = 0;
};

template <class Interface, class Descriptor>
class ValueProviderModule : public NativeModule<Descriptor>, public Interface {
    using Base = NativeModule<Descriptor>;

public:
    using typename Base::Block;
    using typename Base::DispatcherPtr;
    using typename Base::HandlerPtr;
    static constexpr std::int32_t SubscribeCallbackId = 0;

    // A null logger is passed as 0. No instance throws "Unable to instantiate <ModuleName> Module.".
    explicit ValueProviderModule(const IRuvoModule* logger, DispatcherPtr callbackThreadDispatcher = nullptr);

    std::int64_t Subscribe(IValueProvider::ChangedCallback callback, HandlerPtr& nativeAllocationsHandler,
                           DispatcherPtr callbackThreadDispatcher = nullptr) override;
    void Unsubscribe(std::int64_t callbackHandle) override;
    std::int32_t Get() override;
    void Set(std::int32_t value) override;

private:
    static void SubscribeCallback(std::int32_t value, void* userData) noexcept;
};

template <class Interface, class Descriptor>
ValueProviderModule<Interface, Descriptor>::ValueProviderModule(const IRuvoModule* const logger,
                                                                DispatcherPtr callbackThreadDispatcher)
    : Base(std::move(callbackThreadDispatcher)) {
    this->template Instantiate<Block* (*)(void*)>(NativeInstanceOf(logger));
}

template <class Interface, class Descriptor>
std::int64_t ValueProviderModule<Interface, Descriptor>::Subscribe(IValueProvider::ChangedCallback callback,
                                                                   HandlerPtr& nativeAllocationsHandler,
                                                                   DispatcherPtr callbackThreadDispatcher) {
    return this->CallWithCallback(
        nativeAllocationsHandler, SubscribeCallbackId,
        Callbacks::BoxedOptional(std::move(callback)),
        std::move(callbackThreadDispatcher),
        [](const Block& native, void* const userData) {
            return native.api.subscribe(native.state, &SubscribeCallback, userData);
        });
}

template <class Interface, class Descriptor>
void ValueProviderModule<Interface, Descriptor>::Unsubscribe(const std::int64_t callbackHandle) {
    const auto native = this->Native();
    native.api.unsubscribe(native.state, callbackHandle);
}

template <class Interface, class Descriptor>
std::int32_t ValueProviderModule<Interface, Descriptor>::Get() {
    const auto native = this->Native();
    return native.api.get(native.state);
}

template <class Interface, class Descriptor>
void ValueProviderModule<Interface, Descriptor>::Set(const std::int32_t value) {
    const auto native = this->Native();
    native.api.set(native.state, value);
}

template <class Interface, class Descriptor>
void ValueProviderModule<Interface, Descriptor>::SubscribeCallback(const std::int32_t value,
                                                                   void* const userData) noexcept {
    static const std::string entryName = std::string(Descriptor::ModuleName)
                                             .append(".Ruvo")
                                             .append(Descriptor::ModuleName)
                                             .append("ApiSubscribeCallback");
    Base::Deliver(entryName.c_str(), userData, SubscribeCallbackId, [value] { return value; });
}

}  // namespace Vesk::RUVO::ModuleApiBase::Bindings
