#pragma once
// A scene by the name the engine loads it by, and the two events the scene manager
// publishes on the kit's event bus around a load.
#include <cstdint>
#include <optional>
#include <string>

#include "Vesk/Shared/Common/EventBus/IEvent.hpp"

namespace Vesk::Shared::EngineCommon::Scenes {

struct SceneId {
    // None for a scene that is not set (the manager's scene before its first load).
    std::optional<std::string> Id;

    SceneId() = default;
    explicit SceneId(std::string id) : Id(std::move(id)) {}

    // Ordinal text equality; two ids of none are equal.
    bool operator==(const SceneId& other) const = default;
    // The text's hash; 0 for none.
    std::size_t GetHashCode() const noexcept;
};

class SceneLoadingStartedEvent final : public Common::IEvent {
public:
    SceneLoadingStartedEvent(SceneId oldScene, SceneId newScene)
        : oldScene_(std::move(oldScene)), newScene_(std::move(newScene)) {}
    const SceneId& OldScene() const noexcept { return oldScene_; }
    const SceneId& NewScene() const noexcept { return newScene_; }

private:
    SceneId oldScene_;
    SceneId newScene_;
};

class SceneChangedEvent final : public Common::IEvent {
public:
    SceneChangedEvent(SceneId oldScene, SceneId newScene)
        : oldScene_(std::move(oldScene)), newScene_(std::move(newScene)) {}
    const SceneId& OldScene() const noexcept { return oldScene_; }
    const SceneId& NewScene() const noexcept { return newScene_; }

private:
    SceneId oldScene_;
    SceneId newScene_;
};

}  // namespace Vesk::Shared::EngineCommon::Scenes

template <>
struct std::hash<Vesk::Shared::EngineCommon::Scenes::SceneId> {
    std::size_t operator()(const Vesk::Shared::EngineCommon::Scenes::SceneId& id) const noexcept {
        return id.GetHashCode();
    }
};
