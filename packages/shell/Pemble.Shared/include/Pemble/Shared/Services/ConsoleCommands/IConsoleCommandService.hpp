#pragma once
#include "Vesk/VeskConsole/Console/CMD.hpp"

namespace Pemble::Shared {

// Hands out the debug console's registry.
class IConsoleCommandService {
public:
    virtual ~IConsoleCommandService() = default;

    // The console singleton.
    virtual Vesk::VeskConsole::CMD& Cmd() = 0;

    // Nothing reaches the console through these in this build.
    template <typename T>
    void AddCommand(T& /*t*/) {}
    template <typename T>
    void RemoveCommand(T& /*t*/) {}
};

}  // namespace Pemble::Shared
