/*
 * Stores a picture as 8-bit RGBA in one block, four bytes per pixel, with the bottom row first.
 * Textures start out white or come from a PNG, whose rows are flipped on the way in. SetPixel,
 * Fill and Blit raise version_, so a holder of an uploaded copy can tell that it is stale, while
 * id_ tells textures apart.
 */
#include "Engine/Texture2D.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "FileIo/FileIo.hpp"
#include "PngDecode.hpp"
#include "Runtime/Exceptions.hpp"

namespace Engine {

namespace {

// Atomic, so textures created on different threads still get different ids. Counting starts at 1.
std::atomic<uint64_t> nextTextureId{1};

uint8_t ToByte(float channel) {
    // Values outside 0 to 1 are clamped, then rounded rather than cut: 0.5 becomes 127.5 and is
    // stored as 128.
    return static_cast<uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

Texture2D::Texture2D(int width, int height) : width_(width), height_(height), id_(nextTextureId++) {
    if (width <= 0 || height <= 0) {
        throw Runtime::ArgumentOutOfRangeException("Texture size must be positive.", width <= 0 ? "width" : "height");
    }
    // The sides are widened before multiplying so that large textures do not overflow int. Filling
    // with 255 gives opaque white.
    pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 255);
}

Texture2DPtr Texture2D::LoadPng(const std::string& path) {
    // Far above any picture of the game; a larger file is refused before it is read.
    constexpr std::uint64_t kMaxImageFileBytes = 32u << 20;
    // The limit is 32 times 2^20, or 33,554,432 bytes. A refused or failed read ends in an
    // exception, not a null texture.
    const FileIo::ReadResult read = FileIo::ReadBounded(path, kMaxImageFileBytes);
    if (!read.Ok()) {
        throw Runtime::Exception("Could not read the image: " + read.error + ".");
    }
    return DecodePng(std::vector<std::uint8_t>(read.content.begin(), read.content.end()), path);
}

// The source text serves only to name the picture in the error message.
Texture2DPtr Texture2D::DecodePng(const std::vector<std::uint8_t>& bytes, const std::string& source) {
    const Detail::DecodedImage image = Detail::DecodePng(bytes.data(), bytes.size());
    if (!image.error.empty()) {
        throw Runtime::FormatException("The image '" + source + "' is not a PNG image that can be read: " +
                                       image.error + ".");
    }
    auto texture = std::make_shared<Texture2D>(image.width, image.height);
    // Files store the top row first; textures keep the bottom row first.
    const std::size_t row = static_cast<std::size_t>(image.width) * 4;
    for (int y = 0; y < image.height; ++y) {
        // Row y is taken from the mirrored position: with height 3, row 0 comes from file row 2
        // and row 1 stays in the middle.
        const std::size_t from = static_cast<std::size_t>(image.height - 1 - y) * row;
        std::memcpy(texture->pixels_.data() + static_cast<std::size_t>(y) * row, image.rgba.data() + from, row);
    }
    return texture;
}

void Texture2D::SetPixel(int x, int y, const glm::vec4& color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        throw Runtime::ArgumentOutOfRangeException("Pixel is outside the texture.", x < 0 || x >= width_ ? "x" : "y");
    }
    // Rows come first, then columns, times four bytes. In a texture 4 wide, pixel (1, 2) starts at
    // (2 * 4 + 1) * 4 = 36.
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
    // Returns the stored byte, not the exact value set: 0.5 comes back as 128 / 255, about 0.502.
    return glm::vec4(pixels_[at], pixels_[at + 1], pixels_[at + 2], pixels_[at + 3]) / 255.0f;
}

void Texture2D::Fill(const glm::vec4& color) {
    // The colour is converted once, and the loop then just copies its four bytes.
    const uint8_t pixel[4] = {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
    for (size_t at = 0; at < pixels_.size(); at += 4) {
        std::memcpy(pixels_.data() + at, pixel, 4);
    }
    ++version_;
}

void Texture2D::Blit(const Texture2D& source, const int x, const int y) {
    // Comparing with the difference avoids overflow in x plus the width. If the source is wider,
    // the difference is negative and each x is refused.
    if (x < 0 || x > width_ - source.width_) {
        throw Runtime::ArgumentOutOfRangeException("The picture does not fit into the texture there.", "x");
    }
    if (y < 0 || y > height_ - source.height_) {
        throw Runtime::ArgumentOutOfRangeException("The picture does not fit into the texture there.", "y");
    }
    const size_t row = static_cast<size_t>(source.width_) * 4;
    for (int line = 0; line < source.height_; ++line) {
        const size_t to = (static_cast<size_t>(y + line) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
        // Copies whole rows, alpha included, so the source replaces what was there instead of
        // blending with it. Both textures store the bottom row first, so no flip is needed and y
        // counts from the bottom.
        std::memcpy(pixels_.data() + to, source.pixels_.data() + static_cast<size_t>(line) * row, row);
    }
    ++version_;
}

}  // namespace Engine
