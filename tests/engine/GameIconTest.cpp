// SPDX-License-Identifier: MIT
// The game's icon: the window's and the icon theme's pictures, pixel for pixel as they were
// designed. The digests are of the pictures the first drawing code made; a new design changes them.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/window/GameIcon.h"

namespace {

std::uint64_t Digest(const std::vector<unsigned char>& pixels) {
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (unsigned char c : pixels) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

TEST(GameIconTest, EveryThemeSizeAndTheWindowsIconAreDrawnAsDesigned) {
    struct Case {
        int size;
        std::uint64_t digest;
    };
    const Case cases[] = {{16, 0xd9c67bfcb30c12f8ull},  {24, 0xf37c1bebf1c1efbeull},  {32, 0x42fe71e592b252b4ull},
                          {48, 0x09cc223819edef03ull},  {64, 0xbd35eac1e5ebf152ull},  {128, 0xac22a3f9a18a524eull},
                          {256, 0x9e308e17fbe191b9ull}, {512, 0x1bce663b99d40a36ull}};
    for (const Case& c : cases) {
        const std::vector<unsigned char> pixels = engine::DrawGameIcon(c.size);
        ASSERT_EQ(pixels.size(), static_cast<size_t>(c.size) * c.size * 4);
        EXPECT_EQ(Digest(pixels), c.digest) << c.size << " px";
    }
    const std::vector<unsigned char>& window = engine::WindowIcon();
    EXPECT_EQ(Digest(window), 0xbd35eac1e5ebf152ull) << "the window's icon is the 64 px picture";
    EXPECT_EQ(&engine::WindowIcon(), &window) << "drawn once";
}

}  // namespace
