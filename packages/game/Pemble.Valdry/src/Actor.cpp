#include "Valdry/Actor.hpp"

namespace Valdry {

namespace {
// Actors are made on the main thread only, so a plain counter suffices.
std::int32_t currentId = 0;
}  // namespace

Actor::Actor(const std::int32_t type, const std::int32_t tag) : id_(currentId++), type_(type), tag_(tag) {}

std::int32_t Actor::PeekNextId() noexcept { return currentId; }

}  // namespace Valdry
