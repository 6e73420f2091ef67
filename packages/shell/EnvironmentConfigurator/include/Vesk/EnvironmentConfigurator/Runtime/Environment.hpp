#pragma once
// One entry of the list of environments kept by the editor-side environment tools.
#include <string>
#include <utility>

namespace Vesk::EnvironmentConfigurator::Runtime {

struct Environment {
    Environment(std::string name, bool active) : Name(std::move(name)), Active(active) {}

    std::string Name;
    bool Active = false;
};

}  // namespace Vesk::EnvironmentConfigurator::Runtime
