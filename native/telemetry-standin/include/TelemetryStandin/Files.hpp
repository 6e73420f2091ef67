#pragma once
// JSON string literals and the small stores' file steps, under the telemetry stand-ins'
// namespace.
#include "StandinCore/Files.hpp"

namespace TelemetryStandin {

using StandinCore::AppendLine;
using StandinCore::JsonString;
using StandinCore::WriteAtomically;

}  // namespace TelemetryStandin
