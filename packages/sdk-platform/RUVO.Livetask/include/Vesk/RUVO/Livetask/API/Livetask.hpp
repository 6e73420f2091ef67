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
#include <vector>

#include "Vesk/RUVO/Livetask/Data/LivetaskCallbackArgument.hpp"
#include "Vesk/RUVO/Livetask/Native/NativeRuvo.hpp"
#include "Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsHandler.hpp"
#include "Vesk/RUVO/ModuleApiBase/RuvoModule.hpp"
#include "Vesk/RUVO/ModuleApiBase/Threading/IThreadDispatcher.hpp"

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

class Livetask : public ModuleApiBase::RuvoModule, public ILivetask {
public:
    static constexpr std::int32_t RuvoLivetaskApiRegisterHandlerLivetaskHandlerId = 0;

    using Module = const ModuleApiBase::IRuvoModule*;
    // Nine modules pass as their native instances (0 for null). No instance throws
    // "Unable to instantiate Livetask Module.".
    Livetask(Module logger, Module session, Module urlProvider, Module http, Module timer, Module headers, Module jsonRpc,
             Module tracking, Module taskQueue, DispatcherPtr callbackThreadDispatcher = nullptr);
    ~Livetask() override = default;

    void SetEnabled(bool enabled) override;
    bool IsEnabled() override;
    void FetchLivetaskMessages() override;
    std::int64_t RegisterHandlerLivetask(const std::optional<std::string>& taskName, LivetaskCallback handler,
                                         HandlerPtr& nativeAllocationsHandler,
                                         DispatcherPtr callbackThreadDispatcher = nullptr) override;
    bool UnregisterHandler(std::int64_t handlerId) override;

    static void RuvoLivetaskApiRegisterHandlerLivetaskHandler(const Marshaling_C_API_LivetaskCallbackArgument* arguments,
                                                              uint64_t argumentCount, void* userData) noexcept;

protected:
    void ReleaseUnmanagedResources() override;

private:
    Native::NativeRuvo native_;
    LivetaskModule nativeInstance_{};
    DispatcherPtr callbackThreadDispatcher_;
};

}  // namespace Vesk::RUVO::Livetask::API
