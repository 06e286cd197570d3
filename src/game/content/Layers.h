// SPDX-License-Identifier: MIT
#pragma once
// Physics layers of the battle scene.

namespace layers {
inline constexpr int kDefault = 0;
inline constexpr int kPlayer = 8;    // the archer and its detection sphere: arrows pass through
inline constexpr int kGround = 9;    // arena floors, tagged "Ground"
inline constexpr int kObstacle = 10; // placed blocks, tagged "Obstracle"
inline constexpr int kPickup = 11;   // coins and health pickups
inline constexpr int kEnemy = 12;    // zombies
inline constexpr int kWall = 13;     // arena walls and props
inline constexpr int kArrow = 14;    // arrows in flight

constexpr int Mask(int layer) { return 1 << layer; }
/// What the pointer's rays can hit: ground and blocks in the build phase, pickups on the won screen.
inline constexpr int kBuildLayer = Mask(kGround) | Mask(kObstacle) | Mask(kPickup);
}  // namespace layers
