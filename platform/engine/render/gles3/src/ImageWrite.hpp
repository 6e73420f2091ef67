#pragma once
#include <cstdint>
#include <string>

namespace Engine {

// RGBA8 pixels, top row first, written atomically; false when the file cannot be written,
// with the reason (the system's, naming the file) in error.
bool WritePng(const std::string& path, int width, int height, const uint8_t* rgbaTopRowFirst, std::string& error);

}  // namespace Engine
