#pragma once
// The time module. Managed code never calls its table: the binding checks the block and
// keeps only the instance, which other modules take at creation.
#include "Vesk/RUVO/Logger/API/Logger.hpp"
#include "Vesk/RUVO/ModuleApiBase/RuvoModule.hpp"
#include "Vesk/RUVO/Time/Native/NativeRuvo.hpp"

namespace Vesk::RUVO::Time::API {

class Time : public ModuleApiBase::RuvoModule {
public:
    // A missing logger is passed to the library as 0; no instance throws
    // "Unable to instantiate Time Module.".
    explicit Time(const Logger::API::Logger* logger);
    ~Time() override = default;

protected:
    void ReleaseUnmanagedResources() override;

private:
    Native::NativeRuvo native_;
};

}  // namespace Vesk::RUVO::Time::API
