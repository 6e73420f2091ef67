/*
 * Turns a compile-time setting into a function result, and stops the build if it is undefined.
 */
#include "Vesk/VeskConsole/Server/BuildGate.hpp"

#ifndef VESK_CONSOLE_SERVER_ENABLED
#error "VESK_CONSOLE_SERVER_ENABLED must be set by the gate library's build"
#endif

namespace Vesk::VeskConsole::Detail {

bool ConsoleServerBuildEnabled() noexcept { return VESK_CONSOLE_SERVER_ENABLED != 0; }

}  // namespace Vesk::VeskConsole::Detail
