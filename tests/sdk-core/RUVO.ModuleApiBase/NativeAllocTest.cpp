// The registry of pending native requests and the callback-entry path.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <any>
#include <atomic>
#include <chrono>
#include <functional>
#include <latch>
#include <stdexcept>
#include <thread>
#include <vector>

#include <TestSupport/RuvoStandins.hpp>

#include "Vesk/RUVO/ModuleApiBase/Callbacks/CallbackEntry.hpp"
#include "Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsManager.hpp"

namespace {

using Vesk::RUVO::ModuleApiBase::Callbacks::ActionMultiParams;
using Vesk::RUVO::ModuleApiBase::Callbacks::NativeAllocationsHandler;
using Vesk::RUVO::ModuleApiBase::Callbacks::NativeAllocationsManager;
using Vesk::RUVO::ModuleApiBase::Callbacks::RunCallbackEntry;
using Vesk::RUVO::ModuleApiBase::Threading::DirectThreadDispatcher;

// The registry is static and shared by the whole process, so each test has to leave it empty for
// the next one.
class NativeAllocTest : public ::testing::Test {
protected:
    // Removes what a test may have left behind: registered handlers, a fixed id source and an
    // exception hook. A hook that stayed set could hold references to locals of a finished test.
    void TearDown() override {
        NativeAllocationsManager::ClearAll();
        NativeAllocationsManager::SetIdSource({});
        NativeAllocationsManager::ClearCallbackExceptionExitHandler();
    }
    // Ids drawn in order from the list, then 77, 78, ...
    static void DrawIds(std::vector<std::int32_t> ids) {
        // The counter lives on the heap because std::function may copy the lambda, and the copies
        // have to continue one sequence instead of each starting at 0.
        auto next = std::make_shared<std::size_t>(0);
        NativeAllocationsManager::SetIdSource([ids = std::move(ids), next]() {
            // The index keeps growing past the end of the list, so the fallback ids do not repeat
            // among themselves.
            const std::size_t i = (*next)++;
            return i < ids.size() ? ids[i] : static_cast<std::int32_t>(77 + i);
        });
    }
    static std::shared_ptr<DirectThreadDispatcher> Direct() { return std::make_shared<DirectThreadDispatcher>(); }

    TestSupport::SafeLogCapture log_;
};

TEST_F(NativeAllocTest, AddressSignExtendsTheIdAndGetHandlerFindsItAgain) {
    DrawIds({-5});
    const auto handler = NativeAllocationsManager::CreateHandler();
    ASSERT_EQ(handler->Id(), -5);
    // The 32-bit id is widened with its sign, so -5 becomes 0xFFFFFFFFFFFFFFFB in a 64-bit
    // pointer, not 0x00000000FFFFFFFB.
    EXPECT_EQ(handler->Address(), static_cast<std::intptr_t>(-5));
    EXPECT_EQ(NativeAllocationsManager::GetAddress(handler), static_cast<std::intptr_t>(-5));
    EXPECT_EQ(NativeAllocationsManager::GetHandler(static_cast<std::intptr_t>(-5)), handler);
    // Only the low 32 bits count.
    EXPECT_EQ(NativeAllocationsManager::GetHandler(static_cast<std::intptr_t>(0x1'FFFF'FFFBLL)), handler);
}

TEST_F(NativeAllocTest, AnUnknownAddressLogsAndGivesAnInvalidHandler) {
    const auto handler = NativeAllocationsManager::GetHandler(1234);
    // The lookup returns a placeholder handler instead of null, so callers can use the result
    // without a null check. Every later lookup through it comes back empty and is logged.
    EXPECT_EQ(handler->Id(), NativeAllocationsHandler::InvalidId);
    EXPECT_TRUE(log_.Contains("No handler with request Id 1234 was found."));
    EXPECT_FALSE(NativeAllocationsManager::GetCallback(handler, 0));
    EXPECT_TRUE(log_.Contains("---->  Handler has Invalid Id -1 (was NativeAllocationsManager.GetHandler previously "
                              "called with an invalid address?)"));
}

TEST_F(NativeAllocTest, ThreeCollisionsGiveAnUnregisteredHandlerWithAddressZero) {
    // The first handler takes one 42 and the second uses up the other three. A fourth attempt
    // would draw index 4, which is 77 + 4 = 81, and would succeed, so the list also pins the
    // number of attempts.
    DrawIds({42, 42, 42, 42});
    const auto first = NativeAllocationsManager::CreateHandler();
    ASSERT_EQ(first->Id(), 42);
    const auto second = NativeAllocationsManager::CreateHandler();
    EXPECT_EQ(second->Id(), -1);
    EXPECT_TRUE(log_.Contains("Failed to create unique NativeAllocationsHandler id"));
    // A handler that was never registered has address 0 as native user data, so no live request
    // can be reached through it.
    EXPECT_EQ(NativeAllocationsManager::GetAddress(second), 0);
    EXPECT_TRUE(log_.Contains("----> Handler with Id -1 not found."));
    EXPECT_EQ(NativeAllocationsManager::RegisteredCount(), 1u);
}

// -1 marks an invalid handler and 0 is the address given for an unregistered one, so neither may
// become a real id.
TEST_F(NativeAllocTest, DrawsOfMinusOneAndZeroAreDrawnAgain) {
    DrawIds({-1, 0, 9});
    EXPECT_EQ(NativeAllocationsManager::CreateHandler()->Id(), 9);
}

TEST_F(NativeAllocTest, ADuplicateRegistrationKeepsTheFirst) {
    const auto handler = NativeAllocationsManager::CreateHandler();
    int first = 0;
    int second = 0;
    NativeAllocationsManager::RegisterCallback(handler, 0, [&](const std::vector<std::any>&) { ++first; }, Direct());
    // Same handler and same callback id as above: the second registration is logged and ignored,
    // it does not replace the first and does not throw.
    NativeAllocationsManager::RegisterCallback(handler, 0, [&](const std::vector<std::any>&) { ++second; }, Direct());
    EXPECT_TRUE(log_.Contains("There is a callback for that id already registered: 0"));
    NativeAllocationsManager::GetCallback(handler, 0)({});
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
}

TEST_F(NativeAllocTest, AMissingCallbackIdIsLogged) {
    const auto handler = NativeAllocationsManager::CreateHandler();
    EXPECT_FALSE(NativeAllocationsManager::GetCallback(handler, 3));
    EXPECT_TRUE(log_.Contains("There is no callback registered for the callback id 3"));
    // The callback and its dispatcher are looked up separately, and each lookup reports the
    // missing id with a message of its own.
    EXPECT_EQ(NativeAllocationsManager::GetThreadDispatcher(handler, 3), nullptr);
    EXPECT_TRUE(log_.Contains("There is no thread dispatcher registered for the callback id 3"));
}

TEST_F(NativeAllocTest, NothingIsFoundAfterDispose) {
    DrawIds({31});
    const auto handler = NativeAllocationsManager::CreateHandler();
    NativeAllocationsManager::RegisterCallback(handler, 0, [](const std::vector<std::any>&) {}, Direct());
    handler->Dispose();
    EXPECT_TRUE(handler->IsDisposed());
    // Native code may still hold the old address. It is a number to look up and not a pointer to
    // follow, so a late answer finds nothing instead of touching freed memory.
    EXPECT_EQ(NativeAllocationsManager::GetHandler(31)->Id(), -1);
    EXPECT_TRUE(log_.Contains("No handler with request Id 31 was found."));
    // The test still owns the handler object, but the lookup goes through the registry, where its
    // id is gone.
    EXPECT_FALSE(NativeAllocationsManager::GetCallback(handler, 0));
    EXPECT_TRUE(log_.Contains("----> Handler with Id 31 not found."));
    handler->Dispose();  // changes nothing
    EXPECT_EQ(NativeAllocationsManager::RegisteredCount(), 0u);
}

TEST_F(NativeAllocTest, DisposingAStaleHandlerKeepsTheRegistrationOfAnotherWithTheSameId) {
    DrawIds({12});
    const auto registered = NativeAllocationsManager::CreateHandler();
    // Built directly, so it carries id 12 without ever being registered. Dispose must compare the
    // handler itself and not just the id, or it would remove the live registration.
    NativeAllocationsHandler stale(12);
    stale.Dispose();
    EXPECT_EQ(NativeAllocationsManager::GetHandler(12), registered);
}

TEST_F(NativeAllocTest, NothingIsFoundAfterClearAll) {
    DrawIds({3, 4});
    const auto a = NativeAllocationsManager::CreateHandler();
    const auto b = NativeAllocationsManager::CreateHandler();
    NativeAllocationsManager::RegisterCallback(b, 0, [](const std::vector<std::any>&) {}, Direct());
    NativeAllocationsManager::ClearAll();
    EXPECT_EQ(NativeAllocationsManager::GetHandler(3)->Id(), -1);
    EXPECT_EQ(NativeAllocationsManager::GetHandler(4)->Id(), -1);
    // Asks the handler directly, without the registry: ClearAll also empties the handlers it
    // removes, so captured state is not kept alive by someone who still holds one.
    EXPECT_FALSE(b->GetCallback(0));
}

// A native answer through the entry path, as a binding's static entry makes it.
void Answer(void* userData, const std::int64_t value) {
    // userData is the handler's address and 0 the callback id. The arguments come as a function,
    // so the conversion runs inside the entry and an exception from it is handled there instead of
    // escaping into native code.
    RunCallbackEntry("Test.RuvoTestApiAnswer", userData, 0, [value] { return std::vector<std::any>{value}; });
}

TEST_F(NativeAllocTest, AnEntryRunsTheCallbackWithTheBoxedArguments) {
    const auto handler = NativeAllocationsManager::CreateHandler();
    std::int64_t seen = 0;
    // any_cast needs the exact type that was boxed, here std::int64_t; asking for an int would
    // throw std::bad_any_cast.
    NativeAllocationsManager::RegisterCallback(
        handler, 0, [&](const std::vector<std::any>& args) { seen = std::any_cast<std::int64_t>(args.at(0)); },
        Direct());
    Answer(reinterpret_cast<void*>(NativeAllocationsManager::GetAddress(handler)), 99);
    EXPECT_EQ(seen, 99);
}

TEST_F(NativeAllocTest, WithAHookAThrowingCallbackReachesTheHookOnceAndTheEntryReturns) {
    std::vector<std::string> calls;
    // The hook gets the exception as a pointer and has to rethrow it to see the message. The
    // second argument is the name that was passed to the entry.
    NativeAllocationsManager::SetCallbackExceptionExitHandler([&](std::exception_ptr error, const std::string& info) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            calls.push_back(info + ":" + e.what());
        }
    });
    const auto handler = NativeAllocationsManager::CreateHandler();
    NativeAllocationsManager::RegisterCallback(
        handler, 0, [](const std::vector<std::any>&) { throw std::runtime_error("boom"); }, Direct());
    // The direct dispatcher runs the callback before Answer returns, so the calls can be checked
    // right after it.
    Answer(reinterpret_cast<void*>(handler->Address()), 1);
    // Matches the complete list, so a second call of the hook would fail as well.
    EXPECT_THAT(calls, ::testing::ElementsAre("Test.RuvoTestApiAnswer:boom"));
    EXPECT_TRUE(log_.Contains("An exception was thrown by an application callback into the SDK "
                              "[Test.RuvoTestApiAnswer]. The application is now supposed to terminate.\nboom"));
}

TEST_F(NativeAllocTest, AConversionFailureTakesTheSamePath) {
    int hookCalls = 0;
    NativeAllocationsManager::SetCallbackExceptionExitHandler([&](std::exception_ptr, const std::string&) { ++hookCalls; });
    const auto handler = NativeAllocationsManager::CreateHandler();
    NativeAllocationsManager::RegisterCallback(handler, 0, [](const std::vector<std::any>&) {}, Direct());
    // The registered callback does nothing, so the converter is the only possible source of the
    // exception. Its return type is written out because a body that only throws would be deduced
    // as void.
    RunCallbackEntry("Test.Convert", reinterpret_cast<void*>(handler->Address()), 0,
                     []() -> std::vector<std::any> { throw std::runtime_error("bad record"); });
    EXPECT_EQ(hookCalls, 1);
}

// Holds what is enqueued until the test runs it: a dispatcher as slow as it gets.
class HeldDispatcher final : public Vesk::RUVO::ModuleApiBase::Threading::IThreadDispatcher {
public:
    void Enqueue(std::function<void()> action) override { actions.push_back(std::move(action)); }
    std::int32_t ExecutionQueueActionCount() const override { return static_cast<std::int32_t>(actions.size()); }
    // Public, so that a test can run the stored actions by hand at the moment it chooses.
    std::vector<std::function<void()>> actions;
};

TEST_F(NativeAllocTest, AnAnswerStillInItsDispatcherWhenTheHandlerIsDisposedReachesNobody) {
    const auto dispatcher = std::make_shared<HeldDispatcher>();
    const auto handler = NativeAllocationsManager::CreateHandler();
    int calls = 0;
    NativeAllocationsManager::RegisterCallback(handler, 0, [&](const std::vector<std::any>&) { ++calls; }, dispatcher);
    Answer(reinterpret_cast<void*>(handler->Address()), 1);
    // Proves that the answer got past the handler lookup and is waiting; it is fatal because
    // front() on an empty vector is undefined.
    ASSERT_EQ(dispatcher->actions.size(), 1U);
    handler->Dispose();
    // Runs the answer after the Dispose. The entry has to check again when the action runs, since
    // a check at enqueue time alone would still let the callback through.
    dispatcher->actions.front()();
    EXPECT_EQ(calls, 0);
}

// Runs each action on a thread of its own, as a dispatcher to another thread does.
class ThreadDispatcher final : public Vesk::RUVO::ModuleApiBase::Threading::IThreadDispatcher {
public:
    // Destroying a std::thread that is still joinable ends the process, so the threads are joined
    // first. The last reference must therefore not be dropped on one of these threads, which would
    // have to join itself.
    ~ThreadDispatcher() override {
        for (std::thread& thread : threads_) {
            thread.join();
        }
    }
    // The vector has no lock, so Enqueue may be called from one thread at a time; here that is the
    // test's own thread.
    void Enqueue(std::function<void()> action) override { threads_.emplace_back(std::move(action)); }
    std::int32_t ExecutionQueueActionCount() const override { return 0; }

private:
    std::vector<std::thread> threads_;
};

TEST_F(NativeAllocTest, DisposeWaitsForACallbackRunningOnAnotherThread) {
    const auto dispatcher = std::make_shared<ThreadDispatcher>();
    const auto handler = NativeAllocationsManager::CreateHandler();
    std::latch started(1);
    std::atomic<bool> finished{false};
    NativeAllocationsManager::RegisterCallback(
        handler, 0,
        [&](const std::vector<std::any>&) {
            started.count_down();
            // A slow callback, so that a Dispose that did not wait would return first.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            finished = true;
        },
        dispatcher);
    Answer(reinterpret_cast<void*>(handler->Address()), 1);
    // Without this wait Dispose could come first. The callback would then be dropped, as in the
    // held dispatcher test, and finished would stay false.
    started.wait();
    // The callback uses started and finished by reference, and both are destroyed before the
    // dispatcher joins its threads. Waiting here is what allows an owner to release captured state
    // once Dispose has returned.
    handler->Dispose();
    EXPECT_TRUE(finished.load());
}

TEST_F(NativeAllocTest, ACallbackThatDisposesItsOwnHandlerReturnsAndNoLaterAnswerRuns) {
    const auto handler = NativeAllocationsManager::CreateHandler();
    // Taken before the callback disposes the handler, as native code keeps the user data it was
    // given with the request.
    const auto address = reinterpret_cast<void*>(handler->Address());
    int calls = 0;
    NativeAllocationsManager::RegisterCallback(
        handler, 0,
        [&](const std::vector<std::any>&) {
            ++calls;
            // With the direct dispatcher this runs on the same thread, inside the callback that
            // Dispose would otherwise wait for, so waiting here would never end.
            handler->Dispose();  // must not wait for itself
        },
        Direct());
    Answer(address, 1);
    // The address no longer leads to a handler, so the second answer leaves the count at 1.
    Answer(address, 2);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(handler->IsDisposed());
}

using NativeAllocDeathTest = NativeAllocTest;

// GoogleTest runs suites whose name ends in DeathTest before the others, when fewer threads are
// likely to exist; the alias gives the fixture such a name.
TEST_F(NativeAllocDeathTest, WithoutAHookAThrowingCallbackEndsTheProcess) {
    // The threadsafe style starts the test binary again for the child instead of only forking, so
    // threads of the parent cannot leave locks held in it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The statement runs in the child process, so the handler registered there never reaches the
    // parent's registry. The pattern is matched against the child's error output, which is why
    // console output is switched on inside it, and (.|\n)* allows further lines between the two
    // messages.
    EXPECT_DEATH(
        {
            Engine::Debug::SetConsoleOutput(true);
            const auto handler = NativeAllocationsManager::CreateHandler();
            NativeAllocationsManager::RegisterCallback(
                handler, 0, [](const std::vector<std::any>&) { throw std::runtime_error("boom"); }, Direct());
            Answer(reinterpret_cast<void*>(handler->Address()), 1);
        },
        "NativeAllocationsManager has no CallbackExceptionExitHandler set\\.(.|\n)*Application now terminates\\.");
}

TEST_F(NativeAllocDeathTest, AHookThatThrowsEndsTheProcess) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Two exceptions are involved: boom from the callback leads to the hook, and the hook then
    // throws its own. The second one must not reach the native caller either, so it is reported
    // with its text and the process ends.
    EXPECT_DEATH(
        {
            Engine::Debug::SetConsoleOutput(true);
            NativeAllocationsManager::SetCallbackExceptionExitHandler(
                [](std::exception_ptr, const std::string&) { throw std::runtime_error("hook failed"); });
            const auto handler = NativeAllocationsManager::CreateHandler();
            NativeAllocationsManager::RegisterCallback(
                handler, 0, [](const std::vector<std::any>&) { throw std::runtime_error("boom"); }, Direct());
            Answer(reinterpret_cast<void*>(handler->Address()), 1);
        },
        "Custom CallbackExceptionExitHandler has thrown an exception:\nhook failed(.|\n)*Application now terminates\\.");
}

}  // namespace
