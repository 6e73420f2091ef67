/*
 * Supplies a stateless lambda that filters assertion reports and formats the failed ones.
 */
#include "Vesk/RUVO/Assert/API/AssertLogHandler.hpp"

#include <Engine/Debug.hpp>

namespace Vesk::RUVO::Assert::API {

Data::AssertHandler AssertLogHandler() {
    return [](const std::optional<std::string>& filename, const std::int32_t line, const std::uint64_t condition,
              const std::optional<std::string>& expression) {
        if (condition != 0) {
            return;
        }
        Engine::Debug::LogErrorFormat("Assertion failed in {0}:{1} \"{2}\"", filename.value_or(""), line,
                                      expression.value_or(""));
    };
}

}  // namespace Vesk::RUVO::Assert::API
