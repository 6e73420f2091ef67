/*
 * Answers for name, tag and transform by asking the owning GameObject, so components on one object
 * share them. gameObject_ must be set before these are called.
 */
#include "Engine/Component.hpp"

#include <set>
#include <string>

#include <Runtime/TypeName.hpp>

#include "Engine/Debug.hpp"
#include "Engine/Transform.hpp"

namespace Engine {

Component::~Component() = default;

Transform& Component::transform() const noexcept { return gameObject_->transform(); }

const std::string& Component::name() const noexcept { return gameObject_->name(); }

void Component::SetName(std::string name) { gameObject_->SetName(std::move(name)); }

const std::string& Component::tag() const noexcept { return gameObject_->tag(); }

bool Component::CompareTag(std::string_view tag) const noexcept { return gameObject_->CompareTag(tag); }

// Returning nullptr means this type cannot be copied; subclasses that can be override it.
Component* Component::CloneTo(GameObject& /*target*/) const { return nullptr; }

}  // namespace Engine
