// SPDX-License-Identifier: MIT
#pragma once
// Where the portrait game goes on a screen: the size of a new window on the screen's usable area,
// and the game's area inside a window of any shape.

namespace engine {

struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;  // x, y: the top-left corner, y down
};

/// The game's shape, width over height (a 540x960 window).
inline constexpr float kPortraitAspect = 540.0f / 960.0f;

/// A new window's size: `wanted` when it fits the usable area (less `frameHeight` for the title bar
/// and frame the desktop adds), else the largest window of the same shape that does. An unknown
/// usable area (zero) keeps `wanted`.
PixelRect FitWindow(int wantedWidth, int wantedHeight, PixelRect usable, int frameHeight);

/// The game's area in a window: all of it up to the portrait shape; a wider window (landscape, full
/// screen) shows the portrait area centred, with bars at the sides.
PixelRect GameArea(int windowWidth, int windowHeight);

}  // namespace engine
