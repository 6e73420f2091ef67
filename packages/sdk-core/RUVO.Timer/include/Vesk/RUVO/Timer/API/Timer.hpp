#pragma once
// The timer module. Managed code never calls its table: the binding checks the block and
// keeps only the instance.
#include <string_view>

#include "Vesk/RUVO/Logger/API/Logger.hpp"
#include "Vesk/RUVO/ModuleApiBase/Bindings/NativeModule.hpp"
#include "Vesk/RUVO/TaskQueue/API/TaskQueue.hpp"
#include "Vesk/RUVO/Time/API/Time.hpp"

struct TimerModule;

namespace Vesk::RUVO::Timer::API {

struct TimerDescriptor {
    using Block = ::TimerModule;
    static constexpr std::string_view ModuleName = "Timer";
    static constexpr const char* LibraryName = "libruvo-timer";
    static constexpr const char* InstantiateSymbol = "ruvo_timer_instantiate";
    static constexpr const char* FreeSymbol = "ruvo_timer_free";
    static constexpr ModuleApiBase::ModuleType Dependencies[] = {ModuleApiBase::ModuleType::Time,
                                                                 ModuleApiBase::ModuleType::Logger,
                                                                 ModuleApiBase::ModuleType::TaskQueue};
};

class Timer : public ModuleApiBase::Bindings::NativeModule<TimerDescriptor> {
public:
    using Descriptor = TimerDescriptor;

    // Passes the time, logger and task-queue instances in that order (0 for a missing
    // one); no instance throws "Unable to instantiate Timer Module.".
    Timer(const Time::API::Time* time, const Logger::API::Logger* logger,
          const TaskQueue::API::TaskQueue* taskQueue);
};

}  // namespace Vesk::RUVO::Timer::API
