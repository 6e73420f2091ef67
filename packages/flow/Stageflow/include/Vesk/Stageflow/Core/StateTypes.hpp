#pragma once
// The flow's small shared types: link kinds, the statuses a state reports, the
// directives states exchange, and the parameters that travel with a signal.
#include <Runtime/EnumTraits.hpp>

#include <any>
#include <cstdint>
#include <vector>

namespace Vesk::Stageflow {

enum class LinkType : std::int32_t { Transition = 0, Signal = 1 };

// What a state reports to the inspection views. A running state reports only Unloaded,
// Loading, Unloading, Inactive and Active; a description reports Data.
enum class StateStatus : std::int32_t {
    Data = 0,
    Unloaded = 1,
    Loading = 2,
    LoadingChildren = 3,
    Unloading = 4,
    UnloadingChildren = 5,
    Inactive = 6,
    Active = 7,
};

enum class StateDirective : std::int32_t { LoadRecursive = 0, Unload = 1, SignalIn = 2, SignalOut = 3, Exit = 4 };

// The values that travel with a signal; possibly empty. An empty std::any is none.
using SignalParameters = std::vector<std::any>;

}  // namespace Vesk::Stageflow

RUNTIME_ENUM_NAMES(Vesk::Stageflow::LinkType, {Vesk::Stageflow::LinkType::Transition, "Transition"},
                   {Vesk::Stageflow::LinkType::Signal, "Signal"});
RUNTIME_ENUM_NAMES(Vesk::Stageflow::StateStatus, {Vesk::Stageflow::StateStatus::Data, "Data"},
                   {Vesk::Stageflow::StateStatus::Unloaded, "Unloaded"},
                   {Vesk::Stageflow::StateStatus::Loading, "Loading"},
                   {Vesk::Stageflow::StateStatus::LoadingChildren, "LoadingChildren"},
                   {Vesk::Stageflow::StateStatus::Unloading, "Unloading"},
                   {Vesk::Stageflow::StateStatus::UnloadingChildren, "UnloadingChildren"},
                   {Vesk::Stageflow::StateStatus::Inactive, "Inactive"},
                   {Vesk::Stageflow::StateStatus::Active, "Active"});
RUNTIME_ENUM_NAMES(Vesk::Stageflow::StateDirective, {Vesk::Stageflow::StateDirective::LoadRecursive, "LoadRecursive"},
                   {Vesk::Stageflow::StateDirective::Unload, "Unload"},
                   {Vesk::Stageflow::StateDirective::SignalIn, "SignalIn"},
                   {Vesk::Stageflow::StateDirective::SignalOut, "SignalOut"},
                   {Vesk::Stageflow::StateDirective::Exit, "Exit"});
