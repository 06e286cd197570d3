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

/// Layer pairs whose contacts no hook reads, so the battle spares their contact tests. A component
/// that comes to read contacts between two of these layers takes its pair out of this list.
struct LayerPair {
    int a;
    int b;
};
inline constexpr LayerPair kQuietPairs[] = {
    // The archer's body and its detection sphere: Target hears zombies, the archer pickups.
    {kPlayer, kPlayer}, {kPlayer, kGround}, {kPlayer, kWall}, {kPlayer, kObstacle},
    {kPlayer, kArrow},   // arrows fly through the archer's layer
    // Zombies, floors and walls have no contact hook; a block counts only the zombies that hit it.
    {kEnemy, kEnemy}, {kEnemy, kGround}, {kEnemy, kWall},
    // Pickups are taken by the archer alone, and arrows fly through them.
    {kPickup, kPickup}, {kPickup, kEnemy}, {kPickup, kArrow},
    {kPickup, kGround}, {kPickup, kWall}, {kPickup, kObstacle},
};
/// What the pointer's rays can hit: ground and blocks in the build phase, pickups on the won screen.
inline constexpr int kBuildLayer = Mask(kGround) | Mask(kObstacle) | Mask(kPickup);
}  // namespace layers
