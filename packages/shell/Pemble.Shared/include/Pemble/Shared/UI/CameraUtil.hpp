#pragma once
#include <Engine/Camera.hpp>

namespace Pemble::Shared {

class CameraUtil {
public:
    // Appends `otherCamera` to the overlay stack that `camera` draws after itself.
    static void AddToStack(Engine::Camera& camera, Engine::Camera& otherCamera);
};

}  // namespace Pemble::Shared
