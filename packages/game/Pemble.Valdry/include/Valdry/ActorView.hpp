#pragma once
// ActorView: the base of a component that shows one actor, bound to it by id and tag.
#include <cstdint>

#include "Engine/Behaviour.hpp"
#include "Valdry/IGameEvent.hpp"

namespace Valdry {

class ActorView : public Engine::Behaviour {
public:
    // Stores both, then lets the subclass set itself up.
    void Init(std::int32_t actorId, std::int32_t tag) {
        actorId_ = actorId;
        tag_ = tag;
        Setup();
    }

    std::int32_t actorId() const noexcept { return actorId_; }
    std::int32_t tag() const noexcept { return tag_; }

    virtual void Setup() = 0;
    virtual void Activate(const IViewEvent& viewEvent) = 0;
    virtual void UpdateView() = 0;

private:
    std::int32_t actorId_ = 0;
    std::int32_t tag_ = 0;
};

}  // namespace Valdry
