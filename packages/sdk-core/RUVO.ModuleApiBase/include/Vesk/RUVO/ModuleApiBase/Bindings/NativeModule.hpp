#pragma once
// The base of a module binding over one native library. A binding names its library once,
// in a descriptor, and keeps only its interface, its records and each operation's
// conversions:
//
//   struct AttConsentModule;                       // the library's C block, declared only
//   struct AttConsentDescriptor {
//       using Block = ::AttConsentModule;
//       static constexpr std::string_view ModuleName = "AttConsent";
//       static constexpr const char* LibraryName = "libruvo-att-consent";
//       static constexpr const char* InstantiateSymbol = "ruvo_att_consent_instantiate";
//       static constexpr const char* FreeSymbol = "ruvo_att_consent_free";
//       static constexpr ModuleType Dependencies[] = {ModuleType::Logger};
//   };
//
// `Dependencies` are the module types the constructor takes, in parameter order; the
// registry creates them first and reads the list from here. The C header is included only
// by the binding's sources, so no includer of the binding sees the library's ABI.
//
// Construction loads the library and both symbols (DllNotFoundException,
// EntryPointNotFoundException). The binding's constructor then calls Instantiate with the
// library's arguments; a null instance throws "Unable to instantiate <ModuleName> Module.".
// Dispose frees the instance once; every operation reaches the block through Native(),
// which throws ObjectDisposedException naming the module once Dispose has begun. What it
// returns holds the instance while it lives (see RuvoModule), so an operation keeps it for
// its native call:
//
//   const auto native = Native();
//   return native.api.is_enabled(native.state) != 0;
#include <any>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "Vesk/RUVO/ModuleApiBase/Callbacks/ActionMultiParams.hpp"
#include "Vesk/RUVO/ModuleApiBase/Callbacks/CallbackEntry.hpp"
#include "Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsHandler.hpp"
#include "Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsManager.hpp"
#include "Vesk/RUVO/ModuleApiBase/IRuvoModule.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/NativeAddress.hpp"
#include "Vesk/RUVO/ModuleApiBase/ModuleType.hpp"
#include "Vesk/RUVO/ModuleApiBase/Native/NativeLibrary.hpp"
#include "Vesk/RUVO/ModuleApiBase/RuvoModule.hpp"
#include "Vesk/RUVO/ModuleApiBase/Threading/IThreadDispatcher.hpp"

namespace Vesk::RUVO::ModuleApiBase::Bindings {

// The values a callback entry converted, boxed in order for the handler's callback.
template <typename... Values>
std::vector<std::any> Box(Values&&... values) {
    std::vector<std::any> arguments;
    arguments.reserve(sizeof...(Values));
    (arguments.emplace_back(std::forward<Values>(values)), ...);
    return arguments;
}

template <class Descriptor>
class NativeModule : public RuvoModule {
public:
    using Block = typename Descriptor::Block;
    using DispatcherPtr = std::shared_ptr<Threading::IThreadDispatcher>;
    using HandlerPtr = std::shared_ptr<Callbacks::NativeAllocationsHandler>;

    static constexpr std::string_view ModuleName = Descriptor::ModuleName;

protected:
    // The dispatcher given is the module's default for callbacks; none means direct.
    explicit NativeModule(DispatcherPtr callbackThreadDispatcher = nullptr)
        : library_(Native::NativeLibrary::Load(Descriptor::LibraryName)),
          instantiate_(library_->template Symbol<void (*)()>(Descriptor::InstantiateSymbol)),
          free_(library_->template Symbol<void (*)(Block*)>(Descriptor::FreeSymbol)),
          callbackThreadDispatcher_(callbackThreadDispatcher
                                        ? std::move(callbackThreadDispatcher)
                                        : std::make_shared<Threading::DirectThreadDispatcher>()) {}

    // Calls the library's instantiate function, whose type the binding's source names
    // (decltype of the C declaration), with the library's arguments: dependencies' native
    // instances (NativeInstanceOf) and any configuration. A null instance throws.
    template <class InstantiateFunction, typename... Args>
    void Instantiate(Args&&... args) {
        const auto instantiate = reinterpret_cast<InstantiateFunction>(instantiate_);
        Block* const instance = instantiate(std::forward<Args>(args)...);
        if (instance == nullptr) {
            ThrowUnableToInstantiate(Descriptor::ModuleName);
        }
        block_ = instance;
        SetNativeInstancePtr(Marshaling::ToAddress(instance), library_);
    }

    // The library's block, held for one operation: Dispose waits until it is gone. Neither
    // copied nor moved, so it cannot outlive the operation that took it.
    class NativeCall {
    public:
        explicit NativeCall(const NativeModule& module)
            : scope_(module, Descriptor::ModuleName),
              block(*module.block_),
              api(block.api),
              state(block.state) {}

    private:
        CallScope scope_;  // first: the module is entered before its block is read

    public:
        const Block& block;
        const decltype(std::declval<const Block&>().api)& api;
        const decltype(std::declval<const Block&>().state)& state;
    };

    // Throws once Dispose has begun. Every operation starts here and keeps the result for
    // the length of its native call.
    [[nodiscard]] NativeCall Native() const { return NativeCall(*this); }

    // The dispatcher a call runs its callbacks on: its own, else the module's.
    DispatcherPtr DispatcherOr(DispatcherPtr callbackThreadDispatcher) const {
        return callbackThreadDispatcher ? std::move(callbackThreadDispatcher) : callbackThreadDispatcher_;
    }

    // The user data a native call takes for this handler: the handler's address.
    static void* UserData(const HandlerPtr& handler) {
        return Marshaling::ToPointer(Callbacks::NativeAllocationsManager::GetAddress(handler));
    }

    // Registers `callback` under `callbackId` on the handler, with the call's dispatcher
    // (or the module's).
    void RegisterCallback(const HandlerPtr& handler, const std::int32_t callbackId, Callbacks::ActionMultiParams callback,
                          DispatcherPtr callbackThreadDispatcher) const {
        Callbacks::NativeAllocationsManager::RegisterCallback(handler, callbackId, std::move(callback),
                                                              DispatcherOr(std::move(callbackThreadDispatcher)));
    }

    // One callback an operation registers on its handler, under its id.
    struct Registration {
        std::int32_t callbackId;
        Callbacks::ActionMultiParams callback;
    };

    // The common shape of an operation with callbacks: check the module, make the caller's
    // handler, register each callback in order (on the call's dispatcher, or the module's),
    // then call the library with the block and the handler's user data. Returns what `call`
    // returns (the library's callback handle).
    template <std::size_t Count, typename Call>
    auto CallWithCallbacks(HandlerPtr& nativeAllocationsHandler, DispatcherPtr callbackThreadDispatcher,
                           Registration (&&callbacks)[Count], Call&& call) {
        const NativeCall native = Native();
        nativeAllocationsHandler = Callbacks::NativeAllocationsManager::CreateHandler();
        const DispatcherPtr dispatcher = DispatcherOr(std::move(callbackThreadDispatcher));
        for (Registration& registration : callbacks) {
            Callbacks::NativeAllocationsManager::RegisterCallback(nativeAllocationsHandler, registration.callbackId,
                                                                  std::move(registration.callback), dispatcher);
        }
        return std::forward<Call>(call)(native.block, UserData(nativeAllocationsHandler));
    }

    template <typename Call>
    auto CallWithCallback(HandlerPtr& nativeAllocationsHandler, const std::int32_t callbackId,
                          Callbacks::ActionMultiParams callback, DispatcherPtr callbackThreadDispatcher, Call&& call) {
        return CallWithCallbacks(nativeAllocationsHandler, std::move(callbackThreadDispatcher),
                                 {{callbackId, std::move(callback)}}, std::forward<Call>(call));
    }

    // The body of a static C callback entry: `convert` reads the native data now, while
    // it is valid, and returns the callback's values (one value, a tuple, or nothing);
    // they run the callback registered under `callbackId`. Nothing unwinds into native code.
    template <typename Convert>
    static void Deliver(const char* entryName, void* const userData, const std::int32_t callbackId,
                        Convert&& convert) noexcept {
        Callbacks::RunCallbackEntry(entryName, userData, callbackId, [&] {
            using Result = decltype(convert());
            if constexpr (std::is_void_v<Result>) {
                convert();
                return std::vector<std::any>{};
            } else if constexpr (IsTuple<std::decay_t<Result>>::value) {
                return std::apply([](auto&&... values) { return Box(std::forward<decltype(values)>(values)...); },
                                  convert());
            } else {
                return Box(convert());
            }
        });
    }

    void ReleaseUnmanagedResources() override { free_(reinterpret_cast<Block*>(NativeInstancePtr())); }

private:
    template <typename T>
    struct IsTuple : std::false_type {};
    template <typename... T>
    struct IsTuple<std::tuple<T...>> : std::true_type {};

    std::shared_ptr<Native::NativeLibrary> library_;
    void (*instantiate_)();
    void (*free_)(Block*);
    const Block* block_ = nullptr;
    DispatcherPtr callbackThreadDispatcher_;
};

}  // namespace Vesk::RUVO::ModuleApiBase::Bindings
