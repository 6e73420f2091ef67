#pragma once
// One prototype game of the configuration's list: its name, its composition root's
// template and whether it is offered.
#include <string>

namespace Pemble::Shared {

struct PembleGame {
    std::string name;
    // Template name of the game's composition root (a scene root).
    std::string rootContext;
    bool enabled = false;
};

}  // namespace Pemble::Shared
