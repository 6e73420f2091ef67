/*
 * Turns PNG bytes in memory into 8-bit RGBA pixels through stb_image. Failure is reported in the
 * error field of the result, with no pixels and a size of 0 x 0.
 */
#include "PngDecode.hpp"

#include <climits>

// Third-party code: compiled here as it is, without our warning policy.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wshadow"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
// Keep equal to MaxImageSide in the header, which states this limit to callers.
#define STBI_MAX_DIMENSIONS 8192
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace Engine::Detail {

DecodedImage DecodePng(const std::uint8_t* bytes, const std::size_t size) {
    DecodedImage image;
    // stb_image takes the length as an int, so the cast below needs this bound.
    if (size == 0 || size > static_cast<std::size_t>(INT_MAX)) {
        image.error = size == 0 ? "the data is empty" : "the data is too large";
        return image;
    }
    int channels = 0;
    stbi_uc* const pixels =
        stbi_load_from_memory(bytes, static_cast<int>(size), &image.width, &image.height, &channels, 4);
    if (pixels == nullptr) {
        image.error = stbi_failure_reason() != nullptr ? stbi_failure_reason() : "unknown error";
        // stb_image may have written the size from the header before it failed.
        image.width = image.height = 0;
        return image;
    }
    image.rgba.assign(pixels, pixels + static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4);
    stbi_image_free(pixels);
    return image;
}

}  // namespace Engine::Detail
