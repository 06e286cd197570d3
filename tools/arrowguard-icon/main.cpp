// SPDX-License-Identifier: MIT
// Writes the game's icon as a square PNG for the icon theme.
// Usage: arrowguard-icon SIZE FILE.png
#include <cstdio>
#include <cstdlib>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "engine/window/GameIcon.h"

int main(int argc, char** argv) {
    int size = argc == 3 ? std::atoi(argv[1]) : 0;
    if (size < 8 || size > 1024) {
        std::fprintf(stderr, "usage: arrowguard-icon SIZE FILE.png (SIZE 8..1024)\n");
        return 2;
    }
    std::vector<unsigned char> pixels = engine::DrawGameIcon(size);
    if (!stbi_write_png(argv[2], size, size, 4, pixels.data(), size * 4)) {
        std::fprintf(stderr, "arrowguard-icon: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
