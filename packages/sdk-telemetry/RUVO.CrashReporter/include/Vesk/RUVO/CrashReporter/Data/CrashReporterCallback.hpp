#pragma once
#include <functional>

namespace Vesk::RUVO::CrashReporter::Data {

// The outcome of one send: true when the report was delivered.
using CrashReporterCallback = std::function<void(bool success)>;

}  // namespace Vesk::RUVO::CrashReporter::Data
