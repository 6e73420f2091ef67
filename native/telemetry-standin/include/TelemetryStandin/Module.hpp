#pragma once
// The instantiate and free steps every telemetry stand-in repeats, and the entry for
// table slots no binding calls.
#include "StandinCore/Lifecycle.hpp"

namespace TelemetryStandin {

using StandinCore::Free;
using StandinCore::Instantiate;

// An entry of a table that no binding calls: present so the block has its full layout.
inline void Unbound(void) {}

}  // namespace TelemetryStandin
