/*
 * Appends one camera to the end of another camera's stack.
 */
#include "Pemble/Shared/UI/CameraUtil.hpp"

namespace Pemble::Shared {

void CameraUtil::AddToStack(Engine::Camera& camera, Engine::Camera& otherCamera) {
    camera.cameraStack().emplace_back(otherCamera);
}

}  // namespace Pemble::Shared
