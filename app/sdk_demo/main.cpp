// sdk_demo: Logger -> Time -> TaskQueue -> Timer through their native stand-ins, three
// frames of ProcessTasks with a game-handler and a background-handler task each, then
// disposal in reverse. The stand-ins report their instantiate and free calls here.
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <Engine/Debug.hpp>

#include "Vesk/RUVO/Assert/API/Assert.hpp"
#include "Vesk/RUVO/Assert/API/AssertLogHandler.hpp"
#include "Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsManager.hpp"
#include "Vesk/RUVO/Timer/API/Timer.hpp"
#include "ruvo_assert.h"

namespace {

using Vesk::RUVO::ModuleApiBase::Callbacks::NativeAllocationsHandler;
using Vesk::RUVO::ModuleApiBase::Callbacks::NativeAllocationsManager;
using Vesk::RUVO::ModuleApiBase::Native::NativeLibrary;
using HandlerType = Vesk::RUVO::TaskQueue::Data::TaskQueueHandlerType;

// The second parameter is the context pointer handed over with the sink. Switch passes null for
// it, so it is ignored.
void PrintReport(const char* line, void*) { std::printf("  [stand-in] %s\n", line); }

// The stand-ins' report sinks, switched on for the run (the bindings never use them).
class Reports {
public:
    Reports() { Switch(&PrintReport); }
    ~Reports() { Switch(nullptr); }

private:
    void Switch(RuvoStandinReportSink sink) {
        for (const char* prefix : {"logger", "time", "task-queue", "timer"}) {
            const std::string name = prefix;
            // Library names keep their hyphens but C symbols cannot contain them. "task-queue" is
            // therefore loaded as libruvo-task-queue, while its function is
            // ruvo_task_queue_standin_set_report_sink.
            std::string symbol = "ruvo_" + name + "_standin_set_report_sink";
            for (char& c : symbol) {
                c = c == '-' ? '_' : c;
            }
            auto library = NativeLibrary::Load("libruvo-" + name);
            library->Symbol<void (*)(RuvoStandinReportSink, void*)>(symbol.c_str())(sink, nullptr);
            // Keeping the handle holds a reference to the library, so the copy that was given the
            // sink is still the loaded one when the destructor clears it.
            libraries_.push_back(std::move(library));
        }
    }
    std::vector<std::shared_ptr<NativeLibrary>> libraries_;
};

const char* ThreadName(const std::thread::id mainThread) {
    return std::this_thread::get_id() == mainThread ? "main thread" : "worker thread";
}

}  // namespace

int main() {
    using namespace Vesk::RUVO;
    const std::thread::id mainThread = std::this_thread::get_id();
    // Declared before the modules, so it is destroyed after them and the free calls made during
    // disposal are still reported.
    const Reports reports;

    std::shared_ptr<NativeAllocationsHandler> assertHandler;
    // The handler is installed before any module exists, so it is in place for asserts raised
    // during their creation. The call hands back the allocation through `assertHandler`, which
    // main disposes at the end.
    Assert::API::Assert::SetHandler(Assert::API::AssertLogHandler(), assertHandler);

    std::printf("creating modules\n");
    // The order follows the dependencies: time needs the logger, the queue needs both, and the
    // timer needs all three. They receive raw pointers from get(), so each module must outlive the
    // ones created after it.
    auto logger = std::make_unique<Logger::API::Logger>(Logger::Data::LoggerLevel::RUVO_LOGGER_INFO);
    auto time = std::make_unique<Time::API::Time>(logger.get());
    auto queue = std::make_unique<TaskQueue::API::TaskQueue>(
        logger.get(), time.get(), TaskQueue::Data::TaskQueueConfig(std::nullopt, false, std::nullopt, 2000, 1, false));
    auto timer = std::make_unique<Timer::API::Timer>(time.get(), logger.get(), queue.get());

    const std::intptr_t game = queue->CreateTaskHandlerInstance(HandlerType::RUVO_TASK_QUEUE_GAME_HANDLER);
    const std::intptr_t background =
        queue->CreateTaskHandlerInstance(HandlerType::RUVO_TASK_QUEUE_BACKGROUND_HANDLER);
    std::vector<std::shared_ptr<NativeAllocationsHandler>> handlers;
    for (int frame = 1; frame <= 3; ++frame) {
        for (const auto& [handle, label] : {std::pair{game, "game"}, std::pair{background, "background"}}) {
            std::shared_ptr<NativeAllocationsHandler> handler;
            const std::string name = label;
            // The task captures its values by copy because it may run on the worker after this
            // pass of the loop has ended, when references to `name` and `frame` would dangle.
            queue->AddTask(
                handle, std::string(label),
                [name, frame, mainThread](const std::int64_t id) {
                    std::printf("  frame %d: %s task %lld on the %s\n", frame, name.c_str(),
                                static_cast<long long>(id), ThreadName(mainThread));
                },
                [](std::int64_t) {}, handler);
            // A background task can still be waiting when the loop moves on, so its handler is
            // kept here and not dropped at the end of the pass.
            handlers.push_back(std::move(handler));
        }
        std::printf("frame %d: ProcessTasks\n", frame);
        if (queue->IsNativeInstanceAvailable()) {
            queue->ProcessTasks();
        }
    }

    std::printf("disposing in reverse\n");
    // Users go before what they use: the timer holds pointers to the other three modules and the
    // logger is used by all of them.
    timer->Dispose();
    queue->Dispose();  // joins the background worker, which has run every task
    time->Dispose();
    logger->Dispose();
    // The handlers are released only after the queue has been disposed, when no worker can still
    // call into them.
    for (const auto& handler : handlers) {
        handler->Dispose();
    }
    assertHandler->Dispose();
    NativeAllocationsManager::ClearAll();
    // Disposing ends the native instance but not the C++ wrapper, which the unique_ptr still owns,
    // so asking it for its state is valid here.
    std::printf("ProcessTasks after dispose is skipped: available = %s\n",
                queue->IsNativeInstanceAvailable() ? "true" : "false");
    return 0;
}
