// The task queue binding over its stand-in: construction, the two handlers' threads,
// the callback ids, disposal and use after disposal.
#include <gmock/gmock.h>
#include "ruvo_task_queue.h"
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <atomic>
#include <latch>
#include <mutex>
#include <thread>

#include <Runtime/Exceptions.hpp>
#include <TestSupport/RuvoStandins.hpp>

#include "Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsManager.hpp"
#include "Vesk/RUVO/TaskQueue/API/TaskQueue.hpp"

namespace {

using Vesk::RUVO::Logger::API::Logger;
using Vesk::RUVO::Logger::Data::LoggerLevel;
using Vesk::RUVO::ModuleApiBase::Callbacks::NativeAllocationsHandler;
using Vesk::RUVO::ModuleApiBase::Callbacks::NativeAllocationsManager;
using Vesk::RUVO::TaskQueue::API::TaskQueue;
using Vesk::RUVO::TaskQueue::Data::TaskQueueConfig;
using Vesk::RUVO::TaskQueue::Data::TaskQueueConstants;
using Vesk::RUVO::TaskQueue::Data::TaskQueueHandlerType;
using Vesk::RUVO::Time::API::Time;

// The members are declared in order of need: the log capture comes first so it sees everything,
// time_ is built on logger_, and queue_ is last so it is destroyed before the things it uses.
class TaskQueueTest : public ::testing::Test {
protected:
    // The queue goes first because it was given the native instances of time_ and logger_, and
    // time_ goes before the logger it was built on. ClearAll comes last, since disposing the queue
    // can still run deleters that need their handlers. A test may have disposed the queue already,
    // which is harmless, or never have made one.
    void TearDown() override {
        if (queue_) {
            queue_->Dispose();
        }
        time_.Dispose();
        logger_.Dispose();
        NativeAllocationsManager::ClearAll();
    }
    // Keeps the queue in the fixture so that TearDown disposes it even when a test stops early.
    // The reference is good until queue_ is replaced.
    TaskQueue& Queue(const TaskQueueConfig& config = TaskQueueConstants::TaskQueueDefaultConfig()) {
        queue_ = std::make_unique<TaskQueue>(&logger_, &time_, config);
        return *queue_;
    }
    // The native instance as the control functions expect it. It is null once the queue is
    // disposed, so use it only before that.
    const TaskQueueModule* Block() const { return reinterpret_cast<const TaskQueueModule*>(queue_->NativeInstancePtr()); }

    TestSupport::SafeLogCapture log_;
    TestSupport::StandinLibrary control_{"libruvo-task-queue"};
    Logger logger_{LoggerLevel::RUVO_LOGGER_INFO};
    Time time_{&logger_};
    std::unique_ptr<TaskQueue> queue_;
};

TEST_F(TaskQueueTest, InstantiateReturningZeroIsTheExactError) {
    control_.Get<void (*)()>("ruvo_task_queue_standin_fail_next_instantiate")();
    try {
        // Built as a local and not through Queue(), because the constructor is expected to throw.
        TaskQueue queue(&logger_, &time_, TaskQueueConstants::TaskQueueDefaultConfig());
        FAIL() << "expected the instantiate error";
    } catch (const Runtime::Exception& error) {
        EXPECT_STREQ(error.what(), "Unable to instantiate TaskQueue Module.");
    }
}

TEST_F(TaskQueueTest, TheDependenciesAndTheConfigurationReachTheLibrary) {
    Queue(TaskQueueConfig(std::string("perf.json"), true, std::nullopt, 250, 1, false));
    void* logger = nullptr;
    void* time = nullptr;
    // The type comes from the header and the address from the loaded library. decltype does not
    // evaluate its operand, so the test needs no link to the function.
    control_.Get<decltype(&ruvo_task_queue_standin_dependencies)>("ruvo_task_queue_standin_dependencies")(
        Block(), &logger, &time);
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(logger), logger_.NativeInstancePtr());
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(time), time_.NativeInstancePtr());
    Marshaling_C_API_TaskQueueConfig numbers{};
    char filename[32];
    char label[32];
    // Both flags start at -1, so a 0 or 1 afterwards can only have been written by the library.
    std::int32_t filenameIsNull = -1;
    std::int32_t labelIsNull = -1;
    control_.Get<decltype(&ruvo_task_queue_standin_config)>("ruvo_task_queue_standin_config")(
        Block(), &numbers, filename, &filenameIsNull, label, &labelIsNull, 32);
    EXPECT_STREQ(filename, "perf.json");
    EXPECT_EQ(filenameIsNull, 0);
    EXPECT_EQ(labelIsNull, 1);  // a null string arrives as a null pointer
    EXPECT_EQ(numbers.processTasksTimeLimitMys, 250u);
    EXPECT_EQ(numbers.performanceDataAppendToExisting, 1);
}

TEST_F(TaskQueueTest, AMissingDependencyIsPassedAsZero) {
    queue_ = std::make_unique<TaskQueue>(nullptr, &time_, TaskQueueConstants::TaskQueueDefaultConfig());
    // Starts out non-null, so finding null afterwards proves that the library wrote it.
    void* logger = &logger_;
    void* time = nullptr;
    control_.Get<decltype(&ruvo_task_queue_standin_dependencies)>("ruvo_task_queue_standin_dependencies")(
        Block(), &logger, &time);
    EXPECT_EQ(logger, nullptr);
}

TEST_F(TaskQueueTest, GameHandlerTasksRunOnTheMainThreadInsideProcessTasks) {
    TaskQueue& queue = Queue();
    const std::intptr_t game = queue.CreateTaskHandlerInstance(TaskQueueHandlerType::RUVO_TASK_QUEUE_GAME_HANDLER);
    std::vector<std::string> journal;
    std::shared_ptr<NativeAllocationsHandler> handler;
    // Task, deleter and this test share one thread, so the journal needs no lock; the recorded
    // thread id proves it for the task.
    const std::thread::id main = std::this_thread::get_id();
    const std::int64_t id = queue.AddTask(
        game, std::string("tag"),
        [&](const std::int64_t taskId) { journal.push_back("task " + std::to_string(taskId) + (std::this_thread::get_id() == main ? " main" : " other")); },
        [&](const std::int64_t taskId) { journal.push_back("deleter " + std::to_string(taskId)); }, handler);
    EXPECT_GE(id, 1);
    EXPECT_TRUE(journal.empty());  // nothing before the frame's pump
    queue.ProcessTasks();
    // The task runs before its deleter, and both receive the id that AddTask returned.
    EXPECT_THAT(journal, ::testing::ElementsAre("task " + std::to_string(id) + " main", "deleter " + std::to_string(id)));
    handler->Dispose();
}

TEST_F(TaskQueueTest, BackgroundHandlerTasksRunOnAWorkerThread) {
    TaskQueue& queue = Queue();
    const std::intptr_t background =
        queue.CreateTaskHandlerInstance(TaskQueueHandlerType::RUVO_TASK_QUEUE_BACKGROUND_HANDLER);
    // Atomic because the worker writes them and the test's thread reads them.
    std::atomic<bool> onWorker{false};
    std::atomic<int> deleted{0};
    std::shared_ptr<NativeAllocationsHandler> handler;
    const std::thread::id main = std::this_thread::get_id();
    queue.AddTask(background, std::nullopt, [&](std::int64_t) { onWorker = std::this_thread::get_id() != main; },
                  [&](std::int64_t) { ++deleted; }, handler);
    // Waits until the background work is done. Without it the checks below could run before the
    // worker had started the task.
    control_.Get<decltype(&ruvo_task_queue_standin_drain_background)>("ruvo_task_queue_standin_drain_background")(
        Block());
    EXPECT_TRUE(onWorker);
    EXPECT_EQ(deleted, 1);
    handler->Dispose();
}

// The library holds only an address, and GetHandler has to lead from it back to the same handler
// object, where the two callbacks are found under their ids.
TEST_F(TaskQueueTest, AddTaskRegistersTaskAndDeleterUnderZeroAndOneOfAFreshHandler) {
    TaskQueue& queue = Queue();
    const std::intptr_t game = queue.CreateTaskHandlerInstance(TaskQueueHandlerType::RUVO_TASK_QUEUE_GAME_HANDLER);
    std::shared_ptr<NativeAllocationsHandler> handler;
    queue.AddTask(game, std::nullopt, [](std::int64_t) {}, [](std::int64_t) {}, handler);
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(NativeAllocationsManager::GetHandler(handler->Address()), handler);
    EXPECT_TRUE(handler->GetCallback(TaskQueue::RuvoTaskQueueApiAddTaskTaskId));
    EXPECT_TRUE(handler->GetCallback(TaskQueue::RuvoTaskQueueApiAddTaskDeleterId));
    queue.ProcessTasks();
    handler->Dispose();
}

TEST_F(TaskQueueTest, ADisposedHandlerDropsTheAnswerWithALog) {
    TaskQueue& queue = Queue();
    const std::intptr_t game = queue.CreateTaskHandlerInstance(TaskQueueHandlerType::RUVO_TASK_QUEUE_GAME_HANDLER);
    int runs = 0;
    std::shared_ptr<NativeAllocationsHandler> handler;
    queue.AddTask(game, std::nullopt, [&](std::int64_t) { ++runs; }, [&](std::int64_t) { ++runs; }, handler);
    // Read before the handler is disposed, since the expected log line names it.
    const std::int32_t id = handler->Id();
    handler->Dispose();
    // The library still has the task queued and calls back, but the lookup finds no handler. Both
    // task and deleter are dropped, so runs stays 0.
    queue.ProcessTasks();
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(log_.Contains("No handler with request Id " + std::to_string(id) + " was found."));
}

TEST_F(TaskQueueTest, CancelGivesTheDeleterOnlyAndAnswersWhetherItRemovedOne) {
    TaskQueue& queue = Queue();
    const std::intptr_t game = queue.CreateTaskHandlerInstance(TaskQueueHandlerType::RUVO_TASK_QUEUE_GAME_HANDLER);
    std::vector<std::string> journal;
    std::shared_ptr<NativeAllocationsHandler> handler;
    const std::int64_t id = queue.AddTask(
        game, std::nullopt, [&](std::int64_t) { journal.push_back("task"); },
        [&](std::int64_t) { journal.push_back("deleter"); }, handler);
    // The first call removes the task and answers true; the second finds nothing under that id and
    // answers false.
    EXPECT_TRUE(queue.CancelTask(game, id));
    EXPECT_FALSE(queue.CancelTask(game, id));
    queue.ProcessTasks();
    // Checked after a pump, so a cancelled task that was still queued would have shown itself, as
    // would a second deleter.
    EXPECT_THAT(journal, ::testing::ElementsAre("deleter"));
    handler->Dispose();
}

TEST_F(TaskQueueTest, DisposeTwiceFreesOnceAndLaterCallsThrowInsteadOfReachingFreedMemory) {
    TaskQueue& queue = Queue();
    const auto frees = control_.Get<int32_t (*)()>("ruvo_task_queue_standin_free_count");
    // The library counts frees across all queues, so only the difference from this value says
    // anything about this one.
    const std::int32_t before = frees();
    queue.Dispose();
    EXPECT_EQ(frees(), before + 1);
    EXPECT_EQ(queue.NativeInstancePtr(), 0);
    EXPECT_FALSE(queue.IsNativeInstanceAvailable());
    queue.Dispose();
    EXPECT_EQ(frees(), before + 1);
    try {
        queue.ProcessTasks();
        FAIL() << "expected ObjectDisposedException";
    } catch (const Runtime::ObjectDisposedException& error) {
        EXPECT_STREQ(error.what(), "Cannot access a disposed object.\nObject name: 'TaskQueue'.");
    }
    std::shared_ptr<NativeAllocationsHandler> handler;
    // The handle 1 belongs to no handler and is never used: disposal is checked first, before any
    // callback is registered.
    EXPECT_THROW(queue.AddTask(1, std::nullopt, nullptr, nullptr, handler), Runtime::ObjectDisposedException);
    EXPECT_EQ(handler, nullptr);  // nothing registered for a call that never happened
}

// Holds actions until the test runs them, to show which dispatcher a callback went to.
class HeldDispatcher final : public Vesk::RUVO::ModuleApiBase::Threading::IThreadDispatcher {
public:
    // Takes no lock, since in this test both pumping and RunAll happen on one thread.
    void Enqueue(std::function<void()> action) override { actions.push_back(std::move(action)); }
    std::int32_t ExecutionQueueActionCount() const override { return static_cast<std::int32_t>(actions.size()); }
    // The actions must not enqueue into this same dispatcher, because growing the vector would
    // invalidate the loop over it.
    void RunAll() {
        for (auto& action : actions) {
            action();
        }
        actions.clear();
    }
    std::vector<std::function<void()>> actions;
};

TEST_F(TaskQueueTest, ADispatcherNamedByTheCallOrTheConstructorRunsTheCallbacks) {
    auto ownDefault = std::make_shared<HeldDispatcher>();
    queue_ = std::make_unique<TaskQueue>(&logger_, &time_, TaskQueueConstants::TaskQueueDefaultConfig(), ownDefault);
    const std::intptr_t game = queue_->CreateTaskHandlerInstance(TaskQueueHandlerType::RUVO_TASK_QUEUE_GAME_HANDLER);
    auto perCall = std::make_shared<HeldDispatcher>();
    int runs = 0;
    std::shared_ptr<NativeAllocationsHandler> first;
    std::shared_ptr<NativeAllocationsHandler> second;
    queue_->AddTask(game, std::nullopt, [&](std::int64_t) { ++runs; }, [](std::int64_t) {}, first);
    // The last argument overrides the constructor's dispatcher for this call alone; the first task
    // keeps the default.
    queue_->AddTask(game, std::nullopt, [&](std::int64_t) { ++runs; }, [](std::int64_t) {}, second, perCall);
    queue_->ProcessTasks();
    // The library has already called back for both tasks, but each callback waits in its
    // dispatcher.
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(ownDefault->ExecutionQueueActionCount(), 2);  // task and deleter of the first
    EXPECT_EQ(perCall->ExecutionQueueActionCount(), 2);
    perCall->RunAll();
    // Running one dispatcher releases only its own task, which shows that the two calls were kept
    // apart.
    EXPECT_EQ(runs, 1);
    ownDefault->RunAll();
    EXPECT_EQ(runs, 2);
    first->Dispose();
    second->Dispose();
}

// A background task that adds itself again each time it runs. Its third run keeps adding
// until the queue refuses, so it is certainly adding while the queue is disposed.
struct Requeuing {
    // Keeps references to the queue and the latch, and its tasks capture this, so all three must
    // stay in place until the worker has stopped.
    Requeuing(TaskQueue& q, const std::intptr_t h, std::latch& r) : queue(q), handle(h), running(r) {}
    TaskQueue& queue;
    std::intptr_t handle;
    std::latch& running;
    std::atomic<int> runs{0};
    std::atomic<int> refused{0};
    // The first Add runs on the test's thread, the others on the worker, which may run the
    // first task (and add again) before that Add has kept its handler.
    std::mutex handlersMutex;
    std::vector<std::shared_ptr<NativeAllocationsHandler>> handlers;

    // Answers true once the task is queued and its handler kept, and false when the queue is
    // disposed. The handler is kept so that it can be disposed after the worker is gone.
    bool Add() {
        std::shared_ptr<NativeAllocationsHandler> handler;
        try {
            queue.AddTask(handle, std::nullopt, [this](std::int64_t) { Run(); }, nullptr, handler);
            const std::lock_guard lock(handlersMutex);
            handlers.push_back(handler);
            return true;
        } catch (const Runtime::ObjectDisposedException&) {
            ++refused;
            return false;
        }
    }
    void Run() {
        // Runs 1 and 2 each add one successor and return. Run 3 opens the latch and then adds in a
        // loop that only a refusal ends, so without the Dispose in the test it would spin forever.
        if (++runs != 3) {
            Add();
            return;
        }
        running.count_down();
        while (Add()) {
        }
    }
};

TEST_F(TaskQueueTest, DisposingWhileABackgroundTaskRequeuesItselfRefusesTheNewTask) {
    TaskQueue& queue = Queue();
    std::latch running(1);
    Requeuing chain(queue, queue.CreateTaskHandlerInstance(TaskQueueHandlerType::RUVO_TASK_QUEUE_BACKGROUND_HANDLER),
                    running);
    chain.Add();
    // Makes sure the third run has begun, so that Dispose meets a worker that is still adding.
    running.wait();
    queue.Dispose();  // joins the worker, which is still adding
    EXPECT_GE(chain.refused.load(), 1);
    // No lock is needed any more, since the worker has been joined and nothing else appends.
    for (const auto& handler : chain.handlers) {
        handler->Dispose();
    }
}

// The stand-in itself: once its free has begun, add_task answers an error. The task keeps
// adding from the worker until it is refused, so it adds while the free joins the worker.
TEST_F(TaskQueueTest, TheLibraryRefusesATaskAddedWhileItIsBeingFreed) {
    // Calls the C functions directly, without the C++ binding, whose own disposal check would
    // otherwise refuse the task before the library could.
    const auto instantiate = control_.Get<decltype(&ruvo_task_queue_instantiate)>("ruvo_task_queue_instantiate");
    const auto free = control_.Get<decltype(&ruvo_task_queue_free)>("ruvo_task_queue_free");
    TaskQueueModule* const module = instantiate(nullptr, nullptr, Marshaling_C_API_TaskQueueConfig{});
    ASSERT_NE(module, nullptr);
    // Shared by the test and the callback through the data pointer. It lives on the stack, which
    // works because the free joins the worker before the function returns.
    struct Probe {
        TaskQueueModule* module;
        std::intptr_t handle;
        std::latch started{1};
        std::atomic<bool> first{true};
        std::int64_t lastId = 0;
    } probe{module, module->api.create_task_handler_instance(module->state, RUVO_TASK_QUEUE_BACKGROUND_HANDLER)};
    // Static so that the lambda can name itself without a capture; only a lambda without captures
    // converts to a plain function pointer.
    static const Marshaling_C_API_TaskQueueTaskCallback run = [](std::int64_t, void* data) {
        auto& p = *static_cast<Probe*>(data);
        // exchange returns the old value, so the first run sees true and goes on, while any later
        // run sees false and returns at once. One run is thus enough to do all the adding.
        if (!p.first.exchange(false)) {
            return;
        }
        p.started.count_down();
        do {
            p.lastId = p.module->api.add_task(p.module->state, p.handle, nullptr, run, nullptr, data);
        } while (p.lastId != RUVO_REQUEST_ID_INVALID);
    };
    module->api.add_task(module->state, probe.handle, nullptr, run, nullptr, &probe);
    // Freeing before the task had started could drop it unrun, and nothing would then be added
    // during the free.
    probe.started.wait();
    free(module);
    // lastId needs no atomic: the worker is the only writer and has been joined by now. The
    // invalid id is what ended its loop.
    EXPECT_EQ(probe.lastId, RUVO_REQUEST_ID_INVALID);
}

// Dispose is called while ProcessTasks is still on the same stack. Freeing there would pull the
// queue from under the running pump, so the free is put off until the pump is done with the task
// and its deleter.
TEST_F(TaskQueueTest, DisposingFromInsideAGameTaskTakesEffectOnceTheBatchIsDone) {
    TaskQueue& queue = Queue();
    const auto frees = control_.Get<int32_t (*)()>("ruvo_task_queue_standin_free_count");
    const std::int32_t before = frees();
    const std::intptr_t game = queue.CreateTaskHandlerInstance(TaskQueueHandlerType::RUVO_TASK_QUEUE_GAME_HANDLER);
    std::vector<std::string> journal;
    std::shared_ptr<NativeAllocationsHandler> first;
    std::shared_ptr<NativeAllocationsHandler> second;
    queue.AddTask(
        game, std::nullopt,
        [&](std::int64_t) {
            journal.push_back("first");
            // Returns without having freed the instance, which the next line records by comparing
            // the free count.
            queue.Dispose();
            journal.push_back(frees() == before ? "not freed yet" : "freed");
        },
        [&](std::int64_t) { journal.push_back("first deleter"); }, first);
    queue.AddTask(game, std::nullopt, [&](std::int64_t) { journal.push_back("second"); },
                  [&](std::int64_t) { journal.push_back("second deleter"); }, second);
    queue.ProcessTasks();
    // The rest of the batch is abandoned: its task gets only its deleter, at the free.
    EXPECT_THAT(journal, ::testing::ElementsAre("first", "not freed yet", "first deleter", "second deleter"));
    // By the time ProcessTasks has returned, the postponed free has happened, once.
    EXPECT_EQ(frees(), before + 1);
    first->Dispose();
    second->Dispose();
}

// Three threads keep adding while the main thread disposes: each call either runs whole
// against the live queue or is refused, and every task added gets its deleter at the free.
TEST_F(TaskQueueTest, ThreeThreadsAddingWhileTheMainThreadDisposesAreEachRefused) {
    TaskQueue& queue = Queue();
    const std::intptr_t game = queue.CreateTaskHandlerInstance(TaskQueueHandlerType::RUVO_TASK_QUEUE_GAME_HANDLER);
    constexpr int Threads = 3;
    // Each thread counts down after its first accepted add, so Dispose starts only when all three
    // are at work.
    std::latch adding(Threads);
    std::atomic<int> added{0};
    std::atomic<int> deleted{0};
    std::atomic<int> refused{0};
    std::mutex handlersMutex;
    std::vector<std::shared_ptr<NativeAllocationsHandler>> handlers;
    std::vector<std::thread> threads;
    for (int i = 0; i < Threads; ++i) {
        threads.emplace_back([&] {
            // Has no end condition: a thread leaves only through the refusal, which is why refused
            // must equal the number of threads.
            for (bool first = true;; first = false) {
                std::shared_ptr<NativeAllocationsHandler> handler;
                try {
                    const std::int64_t id = queue.AddTask(
                        game, std::nullopt, [](std::int64_t) {}, [&](std::int64_t) { ++deleted; }, handler);
                    // An id of -1 means that the task was not taken although the call did not
                    // throw. Such a task is not counted as added.
                    added += id != -1 ? 1 : 0;
                } catch (const Runtime::ObjectDisposedException&) {
                    ++refused;
                    return;
                }
                {
                    const std::lock_guard lock(handlersMutex);
                    handlers.push_back(handler);
                }
                if (first) {
                    adding.count_down();
                }
            }
        });
    }
    adding.wait();
    queue.Dispose();
    // Joined before the counters and the handler list are read, so none of them can still change.
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(refused.load(), Threads);
    // Nothing ever pumps this queue, so every deleter counted here ran at the free.
    EXPECT_EQ(deleted.load(), added.load());
    // Must come after the count. A handler disposed earlier would drop its deleter callback and
    // deleted would fall short.
    for (const auto& handler : handlers) {
        handler->Dispose();
    }
}

// The frame pump on another thread: Dispose waits for the pump's call in flight, and the
// pump's next call is refused.
TEST_F(TaskQueueTest, ProcessTasksPumpedOnAnotherThreadIsRefusedOnceTheQueueIsDisposed) {
    TaskQueue& queue = Queue();
    const std::intptr_t game = queue.CreateTaskHandlerInstance(TaskQueueHandlerType::RUVO_TASK_QUEUE_GAME_HANDLER);
    std::latch pumped(1);
    std::atomic<int> deleted{0};
    std::shared_ptr<NativeAllocationsHandler> first;
    std::shared_ptr<NativeAllocationsHandler> second;
    queue.AddTask(game, std::nullopt, [&](std::int64_t) { pumped.count_down(); }, [&](std::int64_t) { ++deleted; },
                  first);
    std::atomic<bool> refused{false};
    // Pumps without pause, so Dispose may arrive during a call or between two; the loop ends only
    // when a call is refused.
    std::thread pump([&] {
        for (;;) {
            try {
                queue.ProcessTasks();
            } catch (const Runtime::ObjectDisposedException&) {
                refused = true;
                return;
            }
        }
    });
    // The first task has run, so the pump is known to be going before the second task is added and
    // the queue disposed.
    pumped.wait();
    queue.AddTask(game, std::nullopt, [](std::int64_t) {}, [&](std::int64_t) { ++deleted; }, second);
    queue.Dispose();
    pump.join();
    EXPECT_TRUE(refused);
    EXPECT_EQ(deleted.load(), 2);  // the second ran in a later pump or was dropped at the free
    // Both deleters have been counted by now; disposing the handlers sooner could have dropped
    // one.
    first->Dispose();
    second->Dispose();
}

// A game task running on the pump's thread calls the queue while the main thread's Dispose
// waits for that pump: the call is refused at once instead of waiting for the Dispose that
// waits for it.
TEST_F(TaskQueueTest, ACallFromInsideATaskWhileDisposeWaitsIsRefusedNotDeadlocked) {
    TaskQueue& queue = Queue();
    const std::intptr_t game = queue.CreateTaskHandlerInstance(TaskQueueHandlerType::RUVO_TASK_QUEUE_GAME_HANDLER);
    std::latch running(1);
    std::vector<std::string> journal;  // written by the pump, read after Dispose returned
    std::shared_ptr<NativeAllocationsHandler> handler;
    queue.AddTask(
        game, std::nullopt,
        [&](std::int64_t) {
            // Signals first and then spins until the module reads as disposed. The pump's call is
            // still in flight all that time, so the main thread's Dispose has to wait for it.
            running.count_down();
            while (queue.IsNativeInstanceAvailable()) {
                std::this_thread::yield();  // until the main thread's Dispose has begun
            }
            try {
                std::shared_ptr<NativeAllocationsHandler> inner;
                // A call that waited here for the disposal to finish would hang, since the
                // disposal is itself waiting for this task to return.
                queue.AddTask(game, std::nullopt, [](std::int64_t) {}, nullptr, inner);
                journal.push_back("added");
            } catch (const Runtime::ObjectDisposedException&) {
                journal.push_back("refused");
            }
        },
        nullptr, handler);
    std::thread pump([&] { queue.ProcessTasks(); });
    running.wait();
    queue.Dispose();
    // Pushed before the join on purpose: the order "refused", "disposed" shows that Dispose itself
    // waited for the task.
    journal.push_back("disposed");
    pump.join();
    EXPECT_THAT(journal, ::testing::ElementsAre("refused", "disposed"));
    handler->Dispose();
}

// A background task disposes its own queue: the free waits for the task and its deleter to
// return, on the worker, which cannot join itself; what is still queued gets its deleter.
TEST_F(TaskQueueTest, DisposingFromInsideABackgroundTaskFreesOnceTheTaskHasReturned) {
    TaskQueue& queue = Queue();
    const auto frees = control_.Get<int32_t (*)()>("ruvo_task_queue_standin_free_count");
    const auto setSink =
        control_.Get<decltype(&ruvo_task_queue_standin_set_report_sink)>("ruvo_task_queue_standin_set_report_sink");
    const std::int32_t before = frees();
    const std::intptr_t background =
        queue.CreateTaskHandlerInstance(TaskQueueHandlerType::RUVO_TASK_QUEUE_BACKGROUND_HANDLER);
    std::latch freed(1);
    // The sink is a plain function pointer, so the latch travels as a void pointer. Lines other
    // than the free are ignored, because the latch may be counted down only once.
    setSink(
        [](const char* line, void* latch) {
            if (std::string(line) == "ruvo_task_queue_free") {
                static_cast<std::latch*>(latch)->count_down();
            }
        },
        &freed);
    std::vector<std::string> journal;  // written on the worker, read once the free is reported
    std::latch queued(1);
    std::shared_ptr<NativeAllocationsHandler> first;
    std::shared_ptr<NativeAllocationsHandler> second;
    queue.AddTask(
        background, std::nullopt,
        [&](std::int64_t) {
            // Holds the first task until the second is queued. Otherwise it could dispose the
            // queue first, and the second AddTask would throw.
            queued.wait();
            journal.push_back("first");
            queue.Dispose();
            journal.push_back(frees() == before ? "not freed yet" : "freed");
        },
        [&](std::int64_t) { journal.push_back("first deleter"); }, first);
    queue.AddTask(background, std::nullopt, [&](std::int64_t) { journal.push_back("second"); },
                  [&](std::int64_t) { journal.push_back("second deleter"); }, second);
    queued.count_down();
    // Dispose was called on the worker, so the main thread has no call of its own to wait on; the
    // reported free is its only sign that the journal is complete.
    freed.wait();
    // Detached before the latch goes out of scope, so that a later report cannot reach a dead
    // object.
    setSink(nullptr, nullptr);
    // The second task never runs: the free, which comes after the first deleter, gives it only its
    // deleter.
    EXPECT_THAT(journal, ::testing::ElementsAre("first", "not freed yet", "first deleter", "second deleter"));
    EXPECT_EQ(frees(), before + 1);
    EXPECT_FALSE(queue.IsNativeInstanceAvailable());
    first->Dispose();
    second->Dispose();
}

// No fixture: nothing else may hold the library open.
TEST(TaskQueueLifetime, AQueueNeverDisposedKeepsItsLibraryLoaded) {
    TestSupport::SafeLogCapture log;
    Logger logger{LoggerLevel::RUVO_LOGGER_INFO};
    Time time{&logger};
    const std::string path =
        Vesk::RUVO::ModuleApiBase::Native::NativeLibrary::ResolvePath("libruvo-task-queue");
    {
        // Leaves scope without a Dispose. If the destructor unloaded the library, the worker would
        // be running code that is no longer mapped.
        TaskQueue queue(&logger, &time, TaskQueueConstants::TaskQueueDefaultConfig());
        // Left undisposed on purpose: its worker thread lives on in the library's code.
    }
    // RTLD_NOLOAD loads nothing: it returns a handle only if the library is already in the
    // process, and null otherwise.
    void* const stillLoaded = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    EXPECT_NE(stillLoaded, nullptr);
    // A successful dlopen adds a reference even with RTLD_NOLOAD, and dlclose gives that one back.
    if (stillLoaded != nullptr) {
        dlclose(stillLoaded);
    }
    time.Dispose();
    logger.Dispose();
}

}  // namespace
