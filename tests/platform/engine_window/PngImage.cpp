/*
 * Decodes a PNG into an Image with stb_image, whose PNG decoder is compiled privately into this
 * unit.
 */
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image.h>
#pragma GCC diagnostic pop

#include "PngImage.hpp"

namespace WindowTest {

Image LoadPng(const std::string& path) {
    Image image;
    int channels = 0;
    // The 4 asks for RGBA whatever the file holds, matching the four-byte step in Image.
    unsigned char* data = stbi_load(path.c_str(), &image.width, &image.height, &channels, 4);
    if (data == nullptr) {
        return image;
    }
    image.rgba.assign(data, data + static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4);
    stbi_image_free(data);
    return image;
}

}  // namespace WindowTest
