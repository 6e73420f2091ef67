// The one translation unit that holds stb_image_write's code; static, so it cannot
// clash with another copy elsewhere in the program.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#include "ImageWrite.hpp"

#include <Runtime/Exceptions.hpp>
#include <Runtime/SaveFile.hpp>

namespace Engine {

namespace {
void AppendBytes(void* context, void* data, const int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}
}  // namespace

// Encoded in memory and written by the runtime, whose errors say why a write failed.
bool WritePng(const std::string& path, int width, int height, const uint8_t* rgbaTopRowFirst, std::string& error) {
    std::string png;
    if (stbi_write_png_to_func(AppendBytes, &png, width, height, 4, rgbaTopRowFirst, width * 4) == 0) {
        error = "Could not encode the screenshot for " + path + ".";
        return false;
    }
    try {
        Runtime::WriteFileAtomically(path, png);
    } catch (const Runtime::Exception& e) {
        error = std::string("Could not write the screenshot: ") + e.what();
        return false;
    }
    return true;
}

}  // namespace Engine
