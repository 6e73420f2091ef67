#pragma once
// The instantiate and free steps stand-ins repeat: the failure knob, the block, the report
// lines and the free counter.
#include <string>

#include "StandinCore/Block.hpp"
#include "StandinCore/Control.hpp"

namespace StandinCore {

// Takes ownership of `impl`: the block holding it, or null (impl deleted) when the failure
// knob is set or the block cannot be made. Reports "<name>" or "<name> failed".
template <typename Module, typename Self, typename Api>
Module* Instantiate(const char* const name, Self* impl, const Api& api) {
    auto& control = LibraryControl();
    if (control.TakeFailure()) {
        control.Report(std::string(name) + " failed");
        delete impl;
        return nullptr;
    }
    Module* const block = MakeBlock<Module>(impl, api);
    if (block == nullptr) {
        delete impl;
        return nullptr;
    }
    control.Report(name);
    return block;
}

// Frees the block and its object, counts the free and reports "<name>"; null is ignored.
template <typename Self, typename Module>
void Free(const char* const name, Module* const instance) {
    if (instance == nullptr) {
        return;
    }
    FreeBlock<Self>(instance);
    auto& control = LibraryControl();
    control.CountFree();
    control.Report(name);
}

}  // namespace StandinCore
