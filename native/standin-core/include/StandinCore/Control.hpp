#pragma once
// The test-control knobs every stand-in has: make the next instantiate fail, count the
// frees, and report instantiate and free lines to a sink (tests and demos read the order).
#include <atomic>
#include <cstdint>
#include <string>

#include "StandinCore/Export.hpp"
#include "ruvo_commons.h"

namespace StandinCore {

class Control {
public:
    // True once after FailNextInstantiate: the instantiate being run must return null.
    bool TakeFailure() noexcept { return failNext_.exchange(false); }
    void FailNextInstantiate() noexcept { failNext_ = true; }
    void CountFree() noexcept { ++frees_; }
    std::int32_t FreeCount() const noexcept { return frees_.load(); }
    void SetReportSink(RuvoStandinReportSink sink, void* userData) noexcept;
    // Sends one line to the sink, if any. Safe from any thread.
    void Report(const std::string& line) const noexcept;

private:
    std::atomic<bool> failNext_{false};
    std::atomic<std::int32_t> frees_{0};
    std::atomic<RuvoStandinReportSink> sink_{nullptr};
    std::atomic<void*> sinkUserData_{nullptr};
};

// The library's one Control (each stand-in links its own copy of this library).
Control& LibraryControl() noexcept;

}  // namespace StandinCore

// Defines the three common control entry points of a stand-in, named ruvo_<prefix>_standin_*.
#define RUVO_STANDIN_DEFINE_CONTROL(prefix)                                                    \
    RUVO_STANDIN_EXPORT void ruvo_##prefix##_standin_fail_next_instantiate(void) {             \
        ::StandinCore::LibraryControl().FailNextInstantiate();                                 \
    }                                                                                          \
    RUVO_STANDIN_EXPORT int32_t ruvo_##prefix##_standin_free_count(void) {                     \
        return ::StandinCore::LibraryControl().FreeCount();                                    \
    }                                                                                          \
    RUVO_STANDIN_EXPORT void ruvo_##prefix##_standin_set_report_sink(RuvoStandinReportSink sink, \
                                                                    void* userData) {          \
        ::StandinCore::LibraryControl().SetReportSink(sink, userData);                         \
    }
