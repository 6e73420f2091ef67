#pragma once
// The timer module. Managed code never calls its table: the binding checks the block and
// keeps only the instance.
#include "Vesk/RUVO/Logger/API/Logger.hpp"
#include "Vesk/RUVO/ModuleApiBase/RuvoModule.hpp"
#include "Vesk/RUVO/TaskQueue/API/TaskQueue.hpp"
#include "Vesk/RUVO/Time/API/Time.hpp"
#include "Vesk/RUVO/Timer/Native/NativeRuvo.hpp"

namespace Vesk::RUVO::Timer::API {

class Timer : public ModuleApiBase::RuvoModule {
public:
    // Passes the time, logger and task-queue instances in that order (0 for a missing
    // one); no instance throws "Unable to instantiate Timer Module.".
    Timer(const Time::API::Time* time, const Logger::API::Logger* logger, const TaskQueue::API::TaskQueue* taskQueue);
    ~Timer() override = default;

protected:
    void ReleaseUnmanagedResources() override;

private:
    Native::NativeRuvo native_;
};

}  // namespace Vesk::RUVO::Timer::API
