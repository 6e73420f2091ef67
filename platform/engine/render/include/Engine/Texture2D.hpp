#pragma once
// An RGBA8 image in memory; backends upload it when version() changes.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

namespace Engine {

class Texture2D {
public:
    // Throws ArgumentOutOfRangeException for a non-positive size.
    Texture2D(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    uint64_t id() const { return id_; }
    uint64_t version() const { return version_; }

    // Rows bottom to top, 4 bytes a pixel.
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    void SetPixel(int x, int y, const glm::vec4& color);
    glm::vec4 GetPixel(int x, int y) const;
    void Fill(const glm::vec4& color);

    bool filterBilinear = true;

private:
    int width_;
    int height_;
    uint64_t id_;
    uint64_t version_ = 1;
    std::vector<uint8_t> pixels_;
};

using Texture2DPtr = std::shared_ptr<Texture2D>;

}  // namespace Engine
