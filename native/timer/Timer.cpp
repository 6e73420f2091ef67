// libruvo-timer stand-in. No binding calls its table in this system: scheduled timers get
// ids and can be cancelled, but never fire.
#include "StandinCore/Block.hpp"
#include "StandinCore/Control.hpp"
#include "StandinCore/IdTable.hpp"
#include "ruvo_timer.h"

namespace {

// Keeps a table of scheduled callbacks in which an id lives from ScheduleTask until CancelTask
// takes it out. The delay and repeat count are only checked, not stored, and the callback and its
// user data are held but not called. The three modules passed in are kept just to be reported
// back.
struct ScheduledTimer {
    TimerTaskCallback callback = nullptr;
    void* userData = nullptr;
};

struct TimerImpl {
    void* time = nullptr;
    void* logger = nullptr;
    void* taskQueue = nullptr;
    // Holds timers not yet cancelled; what remains goes with the module.
    StandinCore::IdTable<ScheduledTimer> timers;
};

int64_t ScheduleTask(TimerState state, int64_t delayMilliseconds, int32_t repeat, TimerTaskCallback callback,
                     void* userData) {
    // A delay of 0 is accepted, but a repeat of 0 is not. RUVO_TIMER_REPEAT_FOREVER itself passes
    // and anything below it is refused. A refused call adds nothing to the table.
    if (callback == nullptr || delayMilliseconds < 0 || repeat == 0 || repeat < RUVO_TIMER_REPEAT_FOREVER) {
        return RUVO_TIMER_ID_INVALID;
    }
    return StandinCore::SelfOf<TimerImpl>(state).timers.Add(ScheduledTimer{callback, userData});
}

// Taking the entry removes it, so the first cancel of an id answers 1 and a second answers 0, as
// does an unknown id.
uint8_t CancelTask(TimerState state, int64_t timerId) {
    return StandinCore::SelfOf<TimerImpl>(state).timers.Take(timerId).has_value() ? 1 : 0;
}

}  // namespace

RUVO_STANDIN_DEFINE_CONTROL(timer)

RUVO_STANDIN_EXPORT TimerModule* ruvo_timer_instantiate(void* const time, void* const logger, void* const taskQueue) {
    auto& control = StandinCore::LibraryControl();
    // A requested failure returns before the state is allocated.
    if (control.TakeFailure()) {
        control.Report("ruvo_timer_instantiate failed");
        return nullptr;
    }
    auto* impl = new TimerImpl();
    impl->time = time;
    impl->logger = logger;
    impl->taskQueue = taskQueue;
    TimerModule* block = StandinCore::MakeBlock<TimerModule>(impl, TimerApi{&ScheduleTask, &CancelTask});
    if (block == nullptr) {
        delete impl;
        return nullptr;
    }
    control.Report("ruvo_timer_instantiate");
    return block;
}

RUVO_STANDIN_EXPORT void ruvo_timer_free(TimerModule* const instance) {
    if (instance == nullptr) {
        return;
    }
    auto& control = StandinCore::LibraryControl();
    StandinCore::FreeBlock<TimerImpl>(instance);
    control.CountFree();
    control.Report("ruvo_timer_free");
}

// All three output pointers are written unconditionally, so none may be null.
RUVO_STANDIN_EXPORT void ruvo_timer_standin_dependencies(const TimerModule* const instance, void** const time,
                                                         void** const logger, void** const taskQueue) {
    const auto& self = StandinCore::SelfOf<TimerImpl>(instance->state);
    *time = self.time;
    *logger = self.logger;
    *taskQueue = self.taskQueue;
}
