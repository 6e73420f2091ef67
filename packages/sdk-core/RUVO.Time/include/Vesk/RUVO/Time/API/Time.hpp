#pragma once
// The time module. Managed code never calls its table: the binding checks the block and
// keeps only the instance, which other modules take at creation.
#include <string_view>

#include "Vesk/RUVO/Logger/API/Logger.hpp"
#include "Vesk/RUVO/ModuleApiBase/Bindings/NativeModule.hpp"

struct TimeModule;

namespace Vesk::RUVO::Time::API {

struct TimeDescriptor {
    using Block = ::TimeModule;
    static constexpr std::string_view ModuleName = "Time";
    static constexpr const char* LibraryName = "libruvo-time";
    static constexpr const char* InstantiateSymbol = "ruvo_time_instantiate";
    static constexpr const char* FreeSymbol = "ruvo_time_free";
    static constexpr ModuleApiBase::ModuleType Dependencies[] = {ModuleApiBase::ModuleType::Logger};
};

class Time : public ModuleApiBase::Bindings::NativeModule<TimeDescriptor> {
public:
    using Descriptor = TimeDescriptor;

    // A missing logger is passed to the library as 0; no instance throws
    // "Unable to instantiate Time Module.".
    explicit Time(const Logger::API::Logger* logger);
};

}  // namespace Vesk::RUVO::Time::API
