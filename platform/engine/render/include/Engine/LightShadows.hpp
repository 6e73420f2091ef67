#pragma once
// How a light casts shadows. The values are stored in settings and profiles.
namespace Engine {

enum class LightShadows : int {
    None = 0,
    Hard = 1,
    Soft = 2,
};

}  // namespace Engine
