// SPDX-License-Identifier: MIT
#pragma once
// The game's icon, a drawn bow with an arrow nocked on a green tile: the installed theme icons and
// the window's own icon are drawn by this one function.

#include <vector>

namespace engine {

/// size x size pixels of 4 bytes (RGBA, not premultiplied), rows from the top. [Limit: size >= 1]
std::vector<unsigned char> DrawGameIcon(int size);

/// The window's icon is drawn at this size.
inline constexpr int kWindowIconSize = 64;

/// The window's icon, drawn once for the process by the first thread that asks; safe from any thread.
const std::vector<unsigned char>& WindowIcon();

}  // namespace engine
