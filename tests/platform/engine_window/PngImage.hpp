#pragma once
// Reads a PNG back for the checks on screenshots.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace WindowTest {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // top row first

    bool empty() const { return rgba.empty(); }
    glm::ivec3 At(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
        return glm::ivec3(rgba[i], rgba[i + 1], rgba[i + 2]);
    }
    // Colours counted after dropping the low bits, so shading noise does not count.
    size_t DistinctColors(int shift = 4) const {
        std::set<int> seen;
        for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
            seen.insert(((rgba[i] >> shift) << 16) | ((rgba[i + 1] >> shift) << 8) | (rgba[i + 2] >> shift));
        }
        return seen.size();
    }
    // Pixels within `tolerance` of a colour on every channel.
    size_t CountNear(const glm::ivec3& color, int tolerance) const {
        size_t count = 0;
        for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
            const glm::ivec3 c(rgba[i], rgba[i + 1], rgba[i + 2]);
            const glm::ivec3 d = glm::abs(c - color);
            if (d.x <= tolerance && d.y <= tolerance && d.z <= tolerance) {
                ++count;
            }
        }
        return count;
    }
};

Image LoadPng(const std::string& path);

}  // namespace WindowTest
