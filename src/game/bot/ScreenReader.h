// SPDX-License-Identifier: MIT
#pragma once
// What the playtesting bot may look at: the buttons and labels on screen, as a player sees them.

#include <optional>
#include <string>
#include <string_view>

#include "platform/math.h"

class Button;
class Text;
class Image;

namespace bot {

/// The button named `name` (under `parent`, when given) when it shows and can be pressed; else null.
Button* ShownButton(std::string_view name);
Button* ShownButton(std::string_view parent, std::string_view path);
/// Whether an object of this name shows (it is active, and so are those above it).
bool Showing(std::string_view name);
/// The label or picture at `path` under the shown object `parent`; null when it does not show.
Text* ShownText(std::string_view parent, std::string_view path);
Image* ShownImage(std::string_view parent, std::string_view path);
/// The whole number a label reads, when it reads one.
std::optional<int> NumberIn(const Text* label);
/// The number after `word` in a label ("DAMAGE 30 · RANGE 8"), when there is one.
std::optional<float> NumberAfter(const Text* label, std::string_view word);
/// The middle of a button on screen, in pixels from the bottom-left.
Vector2 CentreOf(const Button& button);

}  // namespace bot
