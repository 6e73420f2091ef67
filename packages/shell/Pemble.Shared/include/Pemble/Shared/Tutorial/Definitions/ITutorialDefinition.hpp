#pragma once
// When a tutorial is due and how to make it.
#include <memory>
#include <optional>
#include <string>
#include <typeindex>

#include "Pemble/Shared/Tutorial/Definitions/ITutorial.hpp"

namespace Pemble::Tutorials {

class ITutorialDefinition {
public:
    virtual ~ITutorialDefinition() = default;
    virtual const std::string& TutorialId() const = 0;
    virtual const std::optional<std::string>& RunAfterTutorial() const = 0;
    // The type of tutorial it makes.
    virtual std::type_index TutorialType() const = 0;
    virtual bool ShouldRun() const = 0;
    virtual std::shared_ptr<ITutorial> Instantiate() const = 0;
    virtual bool IsContextual() const = 0;
};

}  // namespace Pemble::Tutorials
