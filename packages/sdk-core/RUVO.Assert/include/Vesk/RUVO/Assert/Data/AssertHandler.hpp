#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace Vesk::RUVO::Assert::Data {

// A native assertion report: file, line, the asserted value (0 when the assertion
// failed) and the expression's text.
using AssertHandler = std::function<void(const std::optional<std::string>& filename, std::int32_t line,
                                         std::uint64_t condition, const std::optional<std::string>& expression)>;

}  // namespace Vesk::RUVO::Assert::Data
