#pragma once
// PNG decoding through stb_image, kept in one translation unit (the library is built
// static there, so no other copy of stb in the program can clash with it).
#include <cstdint>
#include <string>
#include <vector>

namespace Engine::Detail {

struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // rows top to bottom, as stored in the file
    std::string error;               // empty on success
};

// Images wider or taller than this are refused (a crafted header must not make us
// allocate gigabytes).
inline constexpr int MaxImageSide = 8192;

DecodedImage DecodePng(const std::uint8_t* bytes, std::size_t size);

}  // namespace Engine::Detail
