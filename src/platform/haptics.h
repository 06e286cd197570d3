// SPDX-License-Identifier: MIT
#pragma once
// Haptic feedback: whether the device can play haptics, and one haptic of a kind.
// Phones answer through their own haptics service; the desktop has none and answers "not supported".

enum class HapticType { Selection, MediumImpact };

namespace Haptics {
/// Whether haptics of these kinds can be played here.
bool IsSupported();
/// Plays one haptic of `type`; nothing happens where haptics are not supported (no plain vibration).
void Play(HapticType type);
}  // namespace Haptics
