/*
 * Adapts the SDK's crash-reporter module to the ICrashDataSender interface that the reporter
 * uploads through. DefaultSenderAdapter checks the module's type and wraps it; most calls are then
 * passed straight on, while SendCrashData also settles when the native request handler may be
 * disposed.
 */
#include "Vesk/CrashAnalytics/Initializer/RuvoCrashReporterInitializer.hpp"

#include <Vesk/RUVO/CrashReporter/API/ICrashReporter.hpp>

#include <mutex>

namespace Vesk::CrashAnalytics {

namespace {

using RUVO::CrashReporter::API::ICrashReporter;
using RUVO::CrashReporter::Data::CrashAnalyticsCrashInfoIdentifier;
using RUVO::ModuleApiBase::Callbacks::NativeAllocationsHandler;

// The upload's calls on the SDK's crash-reporter module. Each send's request handler is
// disposed once its result has arrived, whether that happens before SendCrashData returns
// (a module that answers at once) or later on the module's thread.
class RuvoCrashDataSender final : public ICrashDataSender {
public:
    explicit RuvoCrashDataSender(std::shared_ptr<ICrashReporter> module) : module_(std::move(module)) {}

    bool IsNativeInstanceAvailable() const override { return module_->IsNativeInstanceAvailable(); }
    void InitCrashData(const std::uint64_t timeStamp) override { module_->InitCrashData(timeStamp); }
    void AddCrashDataVersion(const std::string& component, const std::string& version) override {
        module_->AddCrashDataVersion(component, version);
    }
    // The cast carries the number over unchanged, so both enumerations must give the same value to
    // the same identifier.
    void AddCrashDataInfo(const CrashInfoIdentifier identifier, const std::string& value) override {
        module_->AddCrashDataInfo(static_cast<CrashAnalyticsCrashInfoIdentifier>(identifier), value);
    }
    void AddCrashDataLogMessage(const std::string& message) override { module_->AddCrashDataLogMessage(message); }
    void AddCrashDataLoadAddress(const std::string& loadAddress) override {
        module_->AddCrashDataLoadAddress(loadAddress);
    }

    // The callback and the code after the call can finish in either order, and whichever comes
    // second disposes the handler. Answer first: answered is set, request->handler is still null,
    // and the code below disposes. Return first: the handler is stored and the callback disposes
    // it.
    void SendCrashData(std::function<void(bool success)> onResult) override {
        struct Request {
            std::mutex mutex;
            std::shared_ptr<NativeAllocationsHandler> handler;
            bool answered = false;
        };
        // Shared with the callback, because a late answer arrives after this method's locals have
        // gone.
        const auto request = std::make_shared<Request>();
        std::shared_ptr<NativeAllocationsHandler> handler;
        module_->SendCrashData(
            [request, onResult = std::move(onResult)](const bool success) {
                // The caller hears the result before the lock is taken, so its code runs without
                // the mutex.
                if (onResult) {
                    onResult(success);
                }
                std::shared_ptr<NativeAllocationsHandler> done;
                {
                    const std::lock_guard lock(request->mutex);
                    request->answered = true;
                    // Moved out under the lock and disposed after it, so Dispose does not run
                    // while the callback holds the mutex.
                    done = std::move(request->handler);
                }
                if (done != nullptr) {
                    done->Dispose();
                }
            },
            handler);
        // The module fills handler during the call, so it can be stored or disposed only from here
        // on.
        const std::lock_guard lock(request->mutex);
        if (request->answered) {
            if (handler != nullptr) {
                handler->Dispose();
            }
        } else {
            request->handler = std::move(handler);
        }
    }

private:
    std::shared_ptr<ICrashReporter> module_;
};

}  // namespace

RuvoCrashReporterInitializer::SenderAdapter RuvoCrashReporterInitializer::DefaultSenderAdapter() {
    return [](const RUVOInitializer::ModulePtr& module) -> std::shared_ptr<ICrashDataSender> {
        // A module of another type gives null, which Init reports with NoModuleMessage. The cast
        // shares ownership, so the sender keeps the module object alive while it exists.
        auto crashReporter = std::dynamic_pointer_cast<ICrashReporter>(module);
        if (crashReporter == nullptr) {
            return nullptr;
        }
        return std::make_shared<RuvoCrashDataSender>(std::move(crashReporter));
    };
}

}  // namespace Vesk::CrashAnalytics
