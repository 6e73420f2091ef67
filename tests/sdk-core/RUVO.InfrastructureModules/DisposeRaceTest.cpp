// Calls on several threads against a Dispose on the main thread, for each shape of binding:
// the plain module base (logger), an operation with callbacks and plain operations on the
// descriptor base (session key), and the shared value-provider form (sign-in client). Each
// call runs whole against the live instance or is refused with ObjectDisposedException.
#include <gmock/gmock.h>

#include <Runtime/Exceptions.hpp>
#include <TestSupport/RuvoStandins.hpp>
#include <Vesk/RUVO/Logger/API/Logger.hpp>
#include <Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsManager.hpp>
#include <Vesk/RUVO/SessionKeyProvider/API/SessionKeyProvider.hpp>
#include <Vesk/RUVO/SignInClientProvider/API/SignInClientProvider.hpp>

#include <atomic>
#include <functional>
#include <latch>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Vesk::RUVO::Logger::API::Logger;
using Vesk::RUVO::Logger::Data::LoggerLevel;
using Vesk::RUVO::ModuleApiBase::RuvoModule;
using Vesk::RUVO::ModuleApiBase::Callbacks::NativeAllocationsManager;
using Vesk::RUVO::SessionKeyProvider::API::SessionKeyProvider;
using Vesk::RUVO::SignInClientProvider::API::SignInClientProvider;

// One binding shape under test. `make` runs once per test, while `call` runs over and over on
// several threads at once and must let ObjectDisposedException through, since that is what ends a
// thread's loop.
struct ShapeCase {
    const char* name;
    std::function<std::unique_ptr<RuvoModule>()> make;
    std::function<void(RuvoModule&, int thread)> call;  // one operation
};

// GoogleTest uses this operator to print the parameter; without it a failure would show the raw
// bytes of the struct.
std::ostream& operator<<(std::ostream& out, const ShapeCase& c) {
    return out << c.name;
}

class DisposeRaceTest : public ::testing::TestWithParam<ShapeCase> {
protected:
    // The manager is reached through static calls, so it is cleared after each case to keep
    // leftover allocations out of the next one.
    void TearDown() override { NativeAllocationsManager::ClearAll(); }
    TestSupport::SafeLogCapture log_;
};

// Three threads call the module in a loop until they are refused. The main thread waits until each
// has finished one call, disposes, and then expects exactly one refusal per thread.
TEST_P(DisposeRaceTest, CallsOnThreeThreadsAreRefusedOnceTheMainThreadDisposes) {
    const std::unique_ptr<RuvoModule> module = GetParam().make();
    constexpr int Threads = 3;
    std::latch calling(Threads);
    std::atomic<int> refused{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < Threads; ++i) {
        threads.emplace_back([&, i] {
            // The loop has no other exit than the refusal; if Dispose did not lead to one, the
            // join below would never return.
            for (bool first = true;; first = false) {
                try {
                    // Any other exception type would leave the thread function and end the whole
                    // process through std::terminate.
                    GetParam().call(*module, i);
                } catch (const Runtime::ObjectDisposedException&) {
                    ++refused;
                    return;
                }
                // Each thread may count down only once: the latch starts at 3, and taking it below
                // zero is undefined behaviour.
                if (first) {
                    calling.count_down();
                }
            }
        });
    }
    // Without this wait Dispose could finish before a thread had made its first call, and nothing
    // would overlap.
    calling.wait();
    module->Dispose();
    for (std::thread& thread : threads) {
        // The threads use the module and the counter by reference, so they must end before the
        // results are read and the locals go away.
        thread.join();
    }
    EXPECT_EQ(refused.load(), Threads);
    EXPECT_FALSE(module->IsNativeInstanceAvailable());
}

void SubscribeSetAndUnsubscribe(SessionKeyProvider& keys, const int thread) {
    std::shared_ptr<Vesk::RUVO::ModuleApiBase::Callbacks::NativeAllocationsHandler> handler;
    // Atomic because a Set on another thread can run this callback too while the subscription
    // stands.
    std::atomic<int> told{0};
    // A handler made before a refused call is disposed below all the same.
    struct Disposing {
        // A reference, so the guard sees the handler that Subscribe stores after the guard was
        // built. Declared last, the guard is destroyed first, while `told` still exists for the
        // callback.
        decltype(handler)& held;
        ~Disposing() {
            if (held) {
                held->Dispose();
            }
        }
    } disposing{handler};
    // Each of these calls may be the one that is refused. The exception then skips the rest,
    // Unsubscribe included, and the guard does the clean-up.
    const std::int64_t id = keys.Subscribe([&](const std::optional<std::string>&) { ++told; }, handler);
    keys.Set("key " + std::to_string(thread));  // tells the subscribers inside the call
    keys.Get();
    keys.Unsubscribe(id);
}

// The last argument names each case after its `name`, which must therefore be unique and made only
// of characters GoogleTest accepts, so no spaces.
INSTANTIATE_TEST_SUITE_P(
    Shapes, DisposeRaceTest,
    ::testing::Values(
        ShapeCase{"PlainBaseLogger", [] { return std::make_unique<Logger>(LoggerLevel::RUVO_LOGGER_INFO); },
                  [](RuvoModule& module, int) {
                      // The unchecked cast is valid because `make` in the same case built a
                      // Logger; the two must be changed together.
                      static_cast<Logger&>(module).Log(std::nullopt, 1, LoggerLevel::RUVO_LOGGER_DEBUG,
                                                       std::string("race"), std::string("line"));
                  }},
        ShapeCase{"CallbacksSessionKey", [] { return std::make_unique<SessionKeyProvider>(nullptr); },
                  [](RuvoModule& module, const int thread) {
                      SubscribeSetAndUnsubscribe(static_cast<SessionKeyProvider&>(module), thread);
                  }},
        ShapeCase{"ValueProviderSignInClient", [] { return std::make_unique<SignInClientProvider>(nullptr); },
                  [](RuvoModule& module, const int thread) {
                      auto& provider = static_cast<SignInClientProvider&>(module);
                      // The threads write 0, 1 and 2 to one provider, so Get may return another
                      // thread's value and its result is not checked.
                      provider.Set(thread);
                      provider.Get();
                  }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
