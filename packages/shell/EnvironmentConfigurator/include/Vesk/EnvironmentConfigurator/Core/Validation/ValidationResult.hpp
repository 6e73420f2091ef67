#pragma once
// The vocabulary of configuration validation, used by editor-side tools.
#include <Runtime/Exceptions.hpp>

#include <string>

namespace Vesk::EnvironmentConfigurator::Core::Validation {

enum class ValidationStatus { Success = 0, Warning = 1, Error = 2 };

struct ValidationResult {
    ValidationStatus Status = ValidationStatus::Success;
    std::string Message;
};

// The exception type of configuration validation.
class ValidationException : public ::Runtime::Exception {
public:
    using ::Runtime::Exception::Exception;
};

}  // namespace Vesk::EnvironmentConfigurator::Core::Validation
