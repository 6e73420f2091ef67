#pragma once
// The handler the SDK registry installs at its creation: a failed assertion (condition
// 0) becomes "Assertion failed in {file}:{line} \"{expression}\"" at error level on the
// engine log; any other report is ignored. Safe on any thread.
#include "Vesk/RUVO/Assert/Data/AssertHandler.hpp"

namespace Vesk::RUVO::Assert::API {

Data::AssertHandler AssertLogHandler();

}  // namespace Vesk::RUVO::Assert::API
