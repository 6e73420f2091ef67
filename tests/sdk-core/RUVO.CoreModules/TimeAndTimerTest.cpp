// Time and timer keep only their instance; their dependencies reach the library in order.
#include <gtest/gtest.h>
#include "ruvo_time.h"
#include "ruvo_timer.h"

#include <Runtime/Exceptions.hpp>
#include <TestSupport/RuvoStandins.hpp>

#include "Vesk/RUVO/Timer/API/Timer.hpp"

namespace {

using Vesk::RUVO::Logger::API::Logger;
using Vesk::RUVO::Logger::Data::LoggerLevel;
using Vesk::RUVO::TaskQueue::API::TaskQueue;
using Vesk::RUVO::TaskQueue::Data::TaskQueueConstants;
using Vesk::RUVO::Time::API::Time;
using Vesk::RUVO::Timer::API::Timer;

// Returns the message of a thrown Runtime exception, or a fixed text if nothing was thrown, so a
// missing error shows up as an ordinary mismatch. Other exception types pass through and fail the
// test.
std::string ErrorOf(const std::function<void()>& make) {
    try {
        make();
    } catch (const Runtime::Exception& error) {
        return error.what();
    }
    return "no error";
}

TEST(Time, TakesTheLoggerInstanceOrZero) {
    const TestSupport::StandinLibrary control("libruvo-time");
    const auto loggerOf = control.Get<decltype(&ruvo_time_standin_logger)>("ruvo_time_standin_logger");
    Logger logger(LoggerLevel::RUVO_LOGGER_INFO);
    Time time(&logger);
    Time alone(nullptr);
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(loggerOf(reinterpret_cast<const TimeModule*>(time.NativeInstancePtr()))),
              logger.NativeInstancePtr());
    EXPECT_EQ(loggerOf(reinterpret_cast<const TimeModule*>(alone.NativeInstancePtr())), nullptr);
    // Both time modules go before the logger, because one of them was given its native instance.
    alone.Dispose();
    time.Dispose();
    logger.Dispose();
}

TEST(Time, InstantiateReturningZeroIsTheExactError) {
    const TestSupport::StandinLibrary control("libruvo-time");
    control.Get<void (*)()>("ruvo_time_standin_fail_next_instantiate")();
    EXPECT_EQ(ErrorOf([] { Time time(nullptr); }), "Unable to instantiate Time Module.");
}

TEST(Timer, PassesTimeLoggerAndTaskQueueInThatOrderWithZeroForAMissingOne) {
    const TestSupport::StandinLibrary control("libruvo-timer");
    const auto dependencies =
        control.Get<decltype(&ruvo_timer_standin_dependencies)>("ruvo_timer_standin_dependencies");
    Logger logger(LoggerLevel::RUVO_LOGGER_INFO);
    Time time(&logger);
    TaskQueue queue(&logger, &time, TaskQueueConstants::TaskQueueDefaultConfig());
    // The logger is left out although one exists. With only the middle argument missing, a swapped
    // order would put the zero in the wrong place.
    Timer timer(&time, nullptr, &queue);
    void* t = nullptr;
    // Starts as a non-null pointer, so the null expected below can only have been written by the
    // call.
    void* l = &logger;
    void* q = nullptr;
    dependencies(reinterpret_cast<const TimerModule*>(timer.NativeInstancePtr()), &t, &l, &q);
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(t), time.NativeInstancePtr());
    EXPECT_EQ(l, nullptr);
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(q), queue.NativeInstancePtr());
    timer.Dispose();
    queue.Dispose();
    time.Dispose();
    logger.Dispose();
}

TEST(Timer, InstantiateReturningZeroIsTheExactError) {
    const TestSupport::StandinLibrary control("libruvo-timer");
    control.Get<void (*)()>("ruvo_timer_standin_fail_next_instantiate")();
    EXPECT_EQ(ErrorOf([] { Timer timer(nullptr, nullptr, nullptr); }), "Unable to instantiate Timer Module.");
}

// The core modules built in dependency order and disposed in reverse: the stand-ins
// report each free once, in that reverse order.
TEST(CoreModules, DisposedInReverseTheLibrariesFreeInReverse) {
    // The sink must convert to a plain function pointer and so cannot capture; static storage lets
    // it reach the journal anyway. That also makes the clear below necessary when the test is
    // repeated in one process.
    static std::vector<std::string> journal;
    journal.clear();
    const auto sink = [](const char* line, void*) { journal.emplace_back(line); };
    const char* names[] = {"logger", "time", "task-queue", "timer"};
    // Kept in step with the names above by index, because library files use a hyphen (task-queue)
    // where exports use an underscore (task_queue).
    const char* prefixes[] = {"ruvo_logger", "ruvo_time", "ruvo_task_queue", "ruvo_timer"};
    std::vector<TestSupport::StandinLibrary> controls;
    for (int i = 0; i < 4; ++i) {
        controls.emplace_back((std::string("libruvo-") + names[i]).c_str());
        // The sinks are set before any module is built, otherwise the instantiate lines would be
        // lost. The plus sign turns the lambda into a function pointer.
        controls.back().Get<void (*)(RuvoStandinReportSink, void*)>(
            (std::string(prefixes[i]) + "_standin_set_report_sink").c_str())(+sink, nullptr);
    }
    {
        // Each module takes pointers to those built before it. The destructors also run at the end
        // of this block, after the explicit Dispose calls, and must not free a second time.
        Logger logger(LoggerLevel::RUVO_LOGGER_INFO);
        Time time(&logger);
        TaskQueue queue(&logger, &time, TaskQueueConstants::TaskQueueDefaultConfig());
        Timer timer(&time, &logger, &queue);
        timer.Dispose();
        queue.Dispose();
        time.Dispose();
        logger.Dispose();
    }
    for (int i = 0; i < 4; ++i) {
        // Detaches the sinks so that modules of later tests do not write into this journal.
        controls[static_cast<std::size_t>(i)].Get<void (*)(RuvoStandinReportSink, void*)>(
            (std::string(prefixes[i]) + "_standin_set_report_sink").c_str())(nullptr, nullptr);
    }
    // Four instantiate lines and four frees, eight in all; a double free or a skipped one would
    // change the list.
    EXPECT_EQ(journal, (std::vector<std::string>{"ruvo_logger_instantiate", "ruvo_time_instantiate",
                                                 "ruvo_task_queue_instantiate", "ruvo_timer_instantiate",
                                                 "ruvo_timer_free", "ruvo_task_queue_free", "ruvo_time_free",
                                                 "ruvo_logger_free"}));
}

}  // namespace
