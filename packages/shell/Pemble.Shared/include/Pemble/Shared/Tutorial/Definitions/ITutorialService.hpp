#pragma once
#include <memory>
#include <vector>

#include "Pemble/Shared/Tutorial/Definitions/ITutorialDefinition.hpp"

namespace Pemble::Tutorials {

class ITutorialService {
public:
    virtual ~ITutorialService() = default;
    // The definitions, in the order they are considered.
    virtual void Configure(const std::vector<std::shared_ptr<ITutorialDefinition>>& allTutorials) = 0;
    // Forgets every definition.
    virtual void Disable() = 0;
    // Picks the first due tutorial not completed and starts running it.
    virtual void EnterTutorialState() = 0;
    // Stops a running tutorial and the per-frame ticks.
    virtual void ExitTutorialState() = 0;
};

}  // namespace Pemble::Tutorials
