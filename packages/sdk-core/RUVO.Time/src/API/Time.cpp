/*
 * Creates the time module by handing the logger's native instance to the library's instantiate
 * function.
 */
#include "Vesk/RUVO/Time/API/Time.hpp"

#include "ruvo_time.h"

namespace Vesk::RUVO::Time::API {

Time::Time(const Logger::API::Logger* const logger) {
    Instantiate<decltype(&::ruvo_time_instantiate)>(ModuleApiBase::NativeInstanceOf(logger));
}

}  // namespace Vesk::RUVO::Time::API
