// libruvo-assert stand-in: reports go inline to the installed handler on the reporting
// thread; the control API can report from a worker thread of the library.
#include <atomic>
#include <mutex>
#include <string>

#include "StandinCore/Control.hpp"
#include "StandinCore/Delivery.hpp"
#include "ruvo_assert.h"

namespace {

struct AssertState {
    std::mutex mutex;
    Marshaling_C_API_AssertHandler handler = nullptr;
    void* userData = nullptr;
    int32_t setCalls = 0;
};

AssertState& State() {
    static AssertState state;
    return state;
}

// Created on first use; its destructor joins the thread when the library is unloaded.
StandinCore::Worker& ReportWorker() {
    static StandinCore::Worker worker;
    return worker;
}

}  // namespace

RUVO_STANDIN_EXPORT void ruvo_assert_set_handler(const Marshaling_C_API_AssertHandler handler, void* const userData) {
    auto& state = State();
    const std::lock_guard lock(state.mutex);
    state.handler = handler;
    state.userData = userData;
    ++state.setCalls;
}

RUVO_STANDIN_EXPORT void ruvo_assert(const char* const filename, const int32_t line, const uint64_t condition,
                                     const char* const expression) {
    auto& state = State();
    Marshaling_C_API_AssertHandler handler = nullptr;
    void* userData = nullptr;
    {
        const std::lock_guard lock(state.mutex);
        handler = state.handler;
        userData = state.userData;
    }
    if (handler != nullptr) {
        handler(filename, line, condition, expression, userData);
    }
}

RUVO_STANDIN_EXPORT int32_t ruvo_assert_standin_set_handler_calls(void) {
    auto& state = State();
    const std::lock_guard lock(state.mutex);
    return state.setCalls;
}

RUVO_STANDIN_EXPORT int32_t ruvo_assert_standin_handler_installed(void) {
    auto& state = State();
    const std::lock_guard lock(state.mutex);
    return state.handler != nullptr ? 1 : 0;
}

RUVO_STANDIN_EXPORT void ruvo_assert_standin_report_on_worker(const char* const filename, const int32_t line,
                                                              const uint64_t condition,
                                                              const char* const expression) {
    // Copies: the caller's texts need not outlive the call, but the worker reads them later.
    const std::string file = filename != nullptr ? filename : "";
    const std::string expr = expression != nullptr ? expression : "";
    const bool fileIsNull = filename == nullptr;
    const bool exprIsNull = expression == nullptr;
    auto& worker = ReportWorker();
    worker.Post([=] {
        ruvo_assert(fileIsNull ? nullptr : file.c_str(), line, condition, exprIsNull ? nullptr : expr.c_str());
    });
    worker.Drain();
}

RUVO_STANDIN_EXPORT void ruvo_assert_standin_reset(void) {
    auto& state = State();
    const std::lock_guard lock(state.mutex);
    state.handler = nullptr;
    state.userData = nullptr;
    state.setCalls = 0;
}
