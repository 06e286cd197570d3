// SPDX-License-Identifier: MIT
#include "engine/render/PngWriter.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace engine {

// An image without pixels is refused before stb sees it; rows must be tightly packed, four bytes a
// pixel.
bool WritePng(const Image8& image, const std::string& file) {
    if (image.width <= 0 || image.height <= 0) return false;
    return stbi_write_png(file.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4) != 0;
}

}  // namespace engine
