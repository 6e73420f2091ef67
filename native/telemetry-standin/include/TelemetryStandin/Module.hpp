#pragma once
// The instantiate and free steps every telemetry stand-in repeats: the failure knob, the
// block, the report lines and the free counter.
#include <string>

#include "StandinCore/Block.hpp"
#include "StandinCore/Control.hpp"

namespace TelemetryStandin {

// An entry of a table that no binding calls: present so the block has its full layout.
inline void Unbound(void) {}

template <typename Module, typename Self, typename Api>
Module* Instantiate(const char* const name, Self* impl, const Api& api) {
    auto& control = StandinCore::LibraryControl();
    if (control.TakeFailure()) {
        control.Report(std::string(name) + " failed");
        delete impl;
        return nullptr;
    }
    Module* const block = StandinCore::MakeBlock<Module>(impl, api);
    if (block == nullptr) {
        delete impl;
        return nullptr;
    }
    control.Report(name);
    return block;
}

template <typename Self, typename Module>
void Free(const char* const name, Module* const instance) {
    if (instance == nullptr) {
        return;
    }
    StandinCore::FreeBlock<Self>(instance);
    auto& control = StandinCore::LibraryControl();
    control.CountFree();
    control.Report(name);
}

}  // namespace TelemetryStandin
