#include "Vesk/RUVO/Time/API/Time.hpp"

#include "Vesk/RUVO/ModuleApiBase/Marshaling/IntPtrExtensions.hpp"

namespace Vesk::RUVO::Time {

Native::NativeRuvo Native::NativeRuvo::Load() {
    NativeRuvo native;
    native.library = ModuleApiBase::Native::NativeLibrary::Load(TimeDllImportName);
    native.Instantiate = native.library->Symbol<decltype(&::ruvo_time_instantiate)>("ruvo_time_instantiate");
    native.Free = native.library->Symbol<decltype(&::ruvo_time_free)>("ruvo_time_free");
    return native;
}

API::Time::Time(const Logger::API::Logger* const logger) : native_(Native::NativeRuvo::Load()) {
    using ModuleApiBase::Marshaling::ToAddress;
    using ModuleApiBase::Marshaling::ToPointer;
    TimeModule* const instance = native_.Instantiate(ToPointer(logger != nullptr ? logger->NativeInstancePtr() : 0));
    if (!ModuleApiBase::Marshaling::IntPtrExtensions::AsStruct<TimeModule>(ToAddress(instance))) {
        ModuleApiBase::ThrowUnableToInstantiate("Time");
    }
    SetNativeInstancePtr(ToAddress(instance), native_.library);
}

void API::Time::ReleaseUnmanagedResources() { native_.Free(reinterpret_cast<TimeModule*>(NativeInstancePtr())); }

}  // namespace Vesk::RUVO::Time
