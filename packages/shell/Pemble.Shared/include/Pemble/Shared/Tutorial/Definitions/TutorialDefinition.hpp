#pragma once
// A tutorial definition from two functions of the definition itself: whether the tutorial
// is due, and how to make a new one.
//
// The constructor checks, in this order: tutorialId none (argument-null error), tutorialId
// empty or blank (argument error "Argument tutorialId was empty."), shouldRunFunction
// none, factoryFunction none (argument-null errors). runAfterTutorial may be none.
#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>

#include "Pemble/Shared/Tutorial/Definitions/ITutorialDefinition.hpp"
#include "Vesk/Shared/Common/Guards/Guard.hpp"

namespace Pemble::Tutorials {

template <std::derived_from<ITutorial> T>
class TutorialDefinition final : public ITutorialDefinition {
public:
    using ShouldRunFunction = std::function<bool(const ITutorialDefinition&)>;
    using FactoryFunction = std::function<std::shared_ptr<T>(const ITutorialDefinition&)>;

    TutorialDefinition(const std::optional<std::string>& tutorialId, std::optional<std::string> runAfterTutorial,
                       ShouldRunFunction shouldRunFunction, FactoryFunction factoryFunction, const bool contextual)
        : tutorialId_(*Vesk::Shared::Common::Guard::Against.NullOrWhitespace(tutorialId, "tutorialId")),
          runAfterTutorial_(std::move(runAfterTutorial)),
          shouldRunFunction_(Vesk::Shared::Common::Guard::Against.Null(std::move(shouldRunFunction), "shouldRunFunction")),
          factoryFunction_(Vesk::Shared::Common::Guard::Against.Null(std::move(factoryFunction), "factoryFunction")),
          contextual_(contextual) {}

    const std::string& TutorialId() const override { return tutorialId_; }
    const std::optional<std::string>& RunAfterTutorial() const override { return runAfterTutorial_; }
    std::type_index TutorialType() const override { return typeid(T); }
    bool ShouldRun() const override { return shouldRunFunction_(*this); }
    std::shared_ptr<ITutorial> Instantiate() const override { return factoryFunction_(*this); }
    bool IsContextual() const override { return contextual_; }

private:
    std::string tutorialId_;
    std::optional<std::string> runAfterTutorial_;
    ShouldRunFunction shouldRunFunction_;
    FactoryFunction factoryFunction_;
    bool contextual_;
};

}  // namespace Pemble::Tutorials
