#pragma once
// An RGBA8 image in memory; backends upload it when version() changes. Made in code,
// decoded from PNG data, or drawn by ProceduralIcon; the UI draws it through a Sprite.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace Engine {

class Texture2D;
using Texture2DPtr = std::shared_ptr<Texture2D>;

class Texture2D {
public:
    // Throws ArgumentOutOfRangeException for a non-positive size.
    Texture2D(int width, int height);

    // Decodes a PNG file (any PNG colour type, converted to RGBA8). The file must be a
    // regular file; sides above 8192 pixels are refused. Throws Runtime::Exception when
    // the file cannot be read and Runtime::FormatException when it is not a PNG image it
    // can decode; both messages name the file and the reason.
    static Texture2DPtr LoadPng(const std::string& path);
    // As LoadPng, from bytes in memory; `source` names them in error messages.
    static Texture2DPtr DecodePng(const std::vector<std::uint8_t>& bytes, const std::string& source);

    int width() const { return width_; }
    int height() const { return height_; }
    uint64_t id() const { return id_; }
    uint64_t version() const { return version_; }

    // Rows bottom to top, 4 bytes a pixel.
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    void SetPixel(int x, int y, const glm::vec4& color);
    glm::vec4 GetPixel(int x, int y) const;
    void Fill(const glm::vec4& color);
    // Copies all of source into this texture with its bottom-left pixel at (x, y), as one
    // change. Throws ArgumentOutOfRangeException when source does not fit there.
    void Blit(const Texture2D& source, int x, int y);

    bool filterBilinear = true;

private:
    int width_;
    int height_;
    uint64_t id_;
    uint64_t version_ = 1;
    std::vector<uint8_t> pixels_;
};

}  // namespace Engine
