/*
 * Creates the timer module from the native instances of its three dependencies.
 */
#include "Vesk/RUVO/Timer/API/Timer.hpp"

#include "ruvo_timer.h"

namespace Vesk::RUVO::Timer::API {

using ModuleApiBase::NativeInstanceOf;

Timer::Timer(const Time::API::Time* const time, const Logger::API::Logger* const logger,
             const TaskQueue::API::TaskQueue* const taskQueue) {
    // The function type is taken from ruvo_timer.h, so it follows the signature declared there.
    Instantiate<decltype(&::ruvo_timer_instantiate)>(NativeInstanceOf(time), NativeInstanceOf(logger),
                                                     NativeInstanceOf(taskQueue));
}

}  // namespace Vesk::RUVO::Timer::API
