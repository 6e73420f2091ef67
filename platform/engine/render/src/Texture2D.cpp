#include "Engine/Texture2D.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "Runtime/Exceptions.hpp"

namespace Engine {

namespace {

std::atomic<uint64_t> nextTextureId{1};

uint8_t ToByte(float channel) {
    return static_cast<uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

Texture2D::Texture2D(int width, int height) : width_(width), height_(height), id_(nextTextureId++) {
    if (width <= 0 || height <= 0) {
        throw Runtime::ArgumentOutOfRangeException("Texture size must be positive.", width <= 0 ? "width" : "height");
    }
    pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 255);
}

void Texture2D::SetPixel(int x, int y, const glm::vec4& color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        throw Runtime::ArgumentOutOfRangeException("Pixel is outside the texture.", x < 0 || x >= width_ ? "x" : "y");
    }
    const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
    pixels_[at] = ToByte(color.r);
    pixels_[at + 1] = ToByte(color.g);
    pixels_[at + 2] = ToByte(color.b);
    pixels_[at + 3] = ToByte(color.a);
    ++version_;
}

glm::vec4 Texture2D::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        throw Runtime::ArgumentOutOfRangeException("Pixel is outside the texture.", x < 0 || x >= width_ ? "x" : "y");
    }
    const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
    return glm::vec4(pixels_[at], pixels_[at + 1], pixels_[at + 2], pixels_[at + 3]) / 255.0f;
}

void Texture2D::Fill(const glm::vec4& color) {
    for (size_t at = 0; at < pixels_.size(); at += 4) {
        pixels_[at] = ToByte(color.r);
        pixels_[at + 1] = ToByte(color.g);
        pixels_[at + 2] = ToByte(color.b);
        pixels_[at + 3] = ToByte(color.a);
    }
    ++version_;
}

}  // namespace Engine
