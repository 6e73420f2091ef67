#pragma once
// Scene: a light handle to a loaded (or loading) scene. Copies name the same scene;
// a handle of an unloaded scene reads as not loaded and has no roots.
#include <string>
#include <vector>

namespace Engine {

class GameObject;

class Scene {
public:
    Scene() = default;
    explicit Scene(int handle) : handle_(handle) {}

    int handle() const noexcept { return handle_; }
    // The scene still exists in the scene manager (loaded, or being loaded).
    bool IsValid() const;
    bool isLoaded() const;
    const std::string& name() const;
    // "Scenes/<name>" for scenes loaded from a builder; the name for created scenes.
    const std::string& path() const;
    // Order of registration among registered scenes, -1 for others.
    int buildIndex() const;

    std::size_t rootCount() const;
    // Live root objects in creation order.
    std::vector<GameObject*> GetRootGameObjects() const;
    void GetRootGameObjects(std::vector<GameObject*>& out) const;

    bool operator==(const Scene&) const = default;

private:
    int handle_ = 0;
};

}  // namespace Engine
