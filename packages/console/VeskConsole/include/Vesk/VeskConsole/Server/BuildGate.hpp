#pragma once
// Whether this build lets the console server start: true only in builds configured with
// VESK_CONSOLE_SERVER. Defined by the gate library the executable links (see the
// package's CMakeLists.txt), not by the server's own sources.
namespace Vesk::VeskConsole::Detail {

bool ConsoleServerBuildEnabled() noexcept;

}  // namespace Vesk::VeskConsole::Detail
