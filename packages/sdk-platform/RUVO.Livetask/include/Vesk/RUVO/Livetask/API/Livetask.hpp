#pragma once
// The live-task module over libruvo-livetask: on or off, fetching pending task messages,
// and one handler per task name, which receives the task's text arguments (copied, in the
// library's order). A call whose argument count passes 2147483647 is refused before a
// byte is read: "Array arguments is out of range. Length <n>, max length 2147483647" goes
// to the callback-exception path and the handler is not called.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Vesk/RUVO/Livetask/Data/LivetaskCallbackArgument.hpp"
#include "Vesk/RUVO/ModuleApiBase/Bindings/NativeModule.hpp"
#include "Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsHandler.hpp"
#include "Vesk/RUVO/ModuleApiBase/Threading/IThreadDispatcher.hpp"

struct LivetaskModule;
struct Marshaling_C_API_LivetaskCallbackArgument;

namespace Vesk::RUVO::Livetask::API {

using LivetaskCallback = std::function<void(const std::vector<Data::LivetaskCallbackArgument>& arguments)>;
using HandlerPtr = std::shared_ptr<ModuleApiBase::Callbacks::NativeAllocationsHandler>;
using DispatcherPtr = std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher>;

class ILivetask : public virtual ModuleApiBase::IRuvoModule {
public:
    virtual void SetEnabled(bool enabled) = 0;
    virtual bool IsEnabled() = 0;
    virtual void FetchLivetaskMessages() = 0;
    virtual std::int64_t RegisterHandlerLivetask(const std::optional<std::string>& taskName, LivetaskCallback handler,
                                                 HandlerPtr& nativeAllocationsHandler,
                                                 DispatcherPtr callbackThreadDispatcher = nullptr) = 0;
    virtual bool UnregisterHandler(std::int64_t handlerId) = 0;
};

struct LivetaskDescriptor {
    using Block = ::LivetaskModule;
    static constexpr std::string_view ModuleName = "Livetask";
    static constexpr const char* LibraryName = "libruvo-livetask";
    static constexpr const char* InstantiateSymbol = "ruvo_livetask_instantiate";
    static constexpr const char* FreeSymbol = "ruvo_livetask_free";
    static constexpr ModuleApiBase::ModuleType Dependencies[] = {
        ModuleApiBase::ModuleType::Logger,      ModuleApiBase::ModuleType::SessionKeyProvider,
        ModuleApiBase::ModuleType::UrlProvider, ModuleApiBase::ModuleType::Http,
        ModuleApiBase::ModuleType::Timer,       ModuleApiBase::ModuleType::VeskHttpHeaders,
        ModuleApiBase::ModuleType::JsonRpc,     ModuleApiBase::ModuleType::Tracking,
        ModuleApiBase::ModuleType::TaskQueue};
};

class Livetask : public ModuleApiBase::Bindings::NativeModule<LivetaskDescriptor>, public ILivetask {
public:
    using Descriptor = LivetaskDescriptor;
    static constexpr std::int32_t RuvoLivetaskApiRegisterHandlerLivetaskHandlerId = 0;

    using Module = const ModuleApiBase::IRuvoModule*;
    // Nine modules pass as their native instances (0 for null). No instance throws
    // "Unable to instantiate Livetask Module.".
    Livetask(Module logger, Module session, Module urlProvider, Module http, Module timer, Module headers, Module jsonRpc,
             Module tracking, Module taskQueue, DispatcherPtr callbackThreadDispatcher = nullptr);

    void SetEnabled(bool enabled) override;
    bool IsEnabled() override;
    void FetchLivetaskMessages() override;
    std::int64_t RegisterHandlerLivetask(const std::optional<std::string>& taskName, LivetaskCallback handler,
                                         HandlerPtr& nativeAllocationsHandler,
                                         DispatcherPtr callbackThreadDispatcher = nullptr) override;
    bool UnregisterHandler(std::int64_t handlerId) override;

    static void RuvoLivetaskApiRegisterHandlerLivetaskHandler(const Marshaling_C_API_LivetaskCallbackArgument* arguments,
                                                              std::uint64_t argumentCount, void* userData) noexcept;
};

}  // namespace Vesk::RUVO::Livetask::API
