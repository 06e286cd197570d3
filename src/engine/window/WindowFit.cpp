// SPDX-License-Identifier: MIT
#include "engine/window/WindowFit.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Pure rectangle arithmetic with no shared state: one function shrinks both sides by a single
// scale and centres the result, the other keeps the height and only narrows the width.
PixelRect FitWindow(int wantedWidth, int wantedHeight, PixelRect usable, int frameHeight) {
    PixelRect r{0, 0, wantedWidth, wantedHeight};
    const int roomHeight = usable.height - std::max(0, frameHeight);
    if (usable.width <= 0 || roomHeight <= 0 || wantedWidth <= 0 || wantedHeight <= 0) return r;
    // The 1.0 keeps a window from growing. Wanting 540x960 in 1920x760 with a frame of 40 leaves
    // 720 rows, so the scale is 0.75 and the window 405x720.
    const double scale = std::min({1.0, static_cast<double>(usable.width) / wantedWidth,
                                   static_cast<double>(roomHeight) / wantedHeight});
    r.width = std::max(1, static_cast<int>(std::floor(wantedWidth * scale)));
    r.height = std::max(1, static_cast<int>(std::floor(wantedHeight * scale)));
    r.x = usable.x + (usable.width - r.width) / 2;
    r.y = usable.y + std::max(0, frameHeight) + (roomHeight - r.height) / 2;
    return r;
}

PixelRect GameArea(int windowWidth, int windowHeight) {
    PixelRect r{0, 0, std::max(1, windowWidth), std::max(1, windowHeight)};
    // For 1920x1080 this is 607.5 rounded to 608, which puts x at 656.
    const int portraitWidth = static_cast<int>(std::lround(r.height * kPortraitAspect));
    if (portraitWidth >= r.width) return r;
    r.x = (r.width - portraitWidth) / 2;
    r.width = std::max(1, portraitWidth);
    return r;
}

}  // namespace engine
