#pragma once
// An object template whose root object carries a scene root: what the application states
// are given (bound by name: "GameRoot", "SplashRoot", "MetaRoot", "GameplayRoot") and
// instantiate on their first entry.
#include <string>

#include "Engine/Transform.hpp"
#include "Pemble/Shared/Context/ValdryContext.hpp"

namespace Pemble::Shared {

class ValdryContextTemplate {
public:
    explicit ValdryContextTemplate(std::string templateName) : templateName_(std::move(templateName)) {}

    const std::string& TemplateName() const noexcept { return templateName_; }

    // A new copy of the template. Throws ArgumentException for an unknown template and
    // InvalidOperationException (after destroying the copy) when its root has no scene root.
    ValdryContext& Instantiate(Engine::Transform* parent = nullptr) const;

private:
    std::string templateName_;
};

}  // namespace Pemble::Shared
