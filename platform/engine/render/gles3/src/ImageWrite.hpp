#pragma once
#include <cstdint>
#include <string>

namespace Engine {

// RGBA8 pixels, top row first; false when the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const uint8_t* rgbaTopRowFirst);

}  // namespace Engine
