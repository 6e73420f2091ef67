#include "Vesk/RUVO/Timer/API/Timer.hpp"

#include "Vesk/RUVO/ModuleApiBase/Marshaling/IntPtrExtensions.hpp"

namespace Vesk::RUVO::Timer {

Native::NativeRuvo Native::NativeRuvo::Load() {
    NativeRuvo native;
    native.library = ModuleApiBase::Native::NativeLibrary::Load(TimerDllImportName);
    native.Instantiate = native.library->Symbol<decltype(&::ruvo_timer_instantiate)>("ruvo_timer_instantiate");
    native.Free = native.library->Symbol<decltype(&::ruvo_timer_free)>("ruvo_timer_free");
    return native;
}

API::Timer::Timer(const Time::API::Time* const time, const Logger::API::Logger* const logger,
                  const TaskQueue::API::TaskQueue* const taskQueue)
    : native_(Native::NativeRuvo::Load()) {
    TimerModule* const instance = native_.Instantiate(ModuleApiBase::NativeInstanceOf(time), ModuleApiBase::NativeInstanceOf(logger), ModuleApiBase::NativeInstanceOf(taskQueue));
    const auto address = ModuleApiBase::Marshaling::ToAddress(instance);
    if (!ModuleApiBase::Marshaling::IntPtrExtensions::AsStruct<TimerModule>(address)) {
        ModuleApiBase::ThrowUnableToInstantiate("Timer");
    }
    SetNativeInstancePtr(address, native_.library);
}

void API::Timer::ReleaseUnmanagedResources() { native_.Free(reinterpret_cast<TimerModule*>(NativeInstancePtr())); }

}  // namespace Vesk::RUVO::Timer
