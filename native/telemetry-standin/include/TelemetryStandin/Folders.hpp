#pragma once
// The SDK-folder lookup, under the telemetry stand-ins' namespace.
#include "StandinCore/Folders.hpp"

namespace TelemetryStandin {

using StandinCore::Folder;
using StandinCore::FolderOf;

}  // namespace TelemetryStandin
