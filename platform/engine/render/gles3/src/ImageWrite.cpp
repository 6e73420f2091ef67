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

namespace Engine {

bool WritePng(const std::string& path, int width, int height, const uint8_t* rgbaTopRowFirst) {
    return stbi_write_png(path.c_str(), width, height, 4, rgbaTopRowFirst, width * 4) != 0;
}

}  // namespace Engine
