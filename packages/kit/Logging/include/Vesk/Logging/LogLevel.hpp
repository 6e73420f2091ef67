#pragma once

namespace Vesk::Logging {

// The four levels a logger writes at.
enum class LogLevel { Debug, Info, Warn, Error };

}  // namespace Vesk::Logging
