// SPDX-License-Identifier: MIT
#include "game/battle/PadCursor.h"

#include <algorithm>
#include <cmath>

#include "game/battle/GameController.h"
#include "platform/input.h"
#include "platform/render.h"

namespace {
constexpr float kCell = 2.0f;
constexpr float kTilt = 0.5f;          // how far the stick must lean to step
constexpr float kFirstRepeat = 0.35f;  // a lean held this long starts repeating
constexpr float kRepeat = 0.12f;
constexpr PadButton kPaint = PadButton::South;
constexpr PadButton kNextSlot = PadButton::West;
}  // namespace

void PadCursor::Start() {
    if (marker) marker->SetActive(false);
}

Vector3 PadCursor::cell() const {
    Vector3 centre = transform()->position();
    Vector3 corner = BuildPhase::GridPoint(centre) + Vector3(kCell * static_cast<float>(x_), 0, kCell * static_cast<float>(z_));
    return {corner.x + kCell * 0.5f, centre.y, corner.z + kCell * 0.5f};
}

// Any button or a lean of the stick; touching the screen hands building back to the pointer.
bool PadCursor::PadUsed() const {
    if (glm::length(Gamepad::LeftStick()) > kTilt) return true;
    for (PadButton b : {PadButton::South, PadButton::West, PadButton::North, PadButton::RightShoulder, PadButton::Start})
        if (Gamepad::ButtonDown(b)) return true;
    return false;
}

void PadCursor::Update() {
    if (!controller_ || !marker) return;
    if (Input::PointerDown()) inUse_ = false;
    if (PadUsed()) inUse_ = true;
    const bool building = controller_->gameState() == GameState::CREATING && inUse_;
    if (marker->activeSelf() != building) marker->SetActive(building);
    if (!building) return;
    Steer();
    if (Gamepad::ButtonDown(kNextSlot)) controller_->NextSlot();
    if (Gamepad::ButtonDown(kPaint) || Gamepad::ButtonHeld(kPaint)) controller_->PaintCell(cell());
    marker->transform()->SetPosition(cell() + Vector3(0, 0.03f, 0));
}

Vector2 PadCursor::ScreenOf(Vector3 world) const {
    const Camera* camera = Camera::main();
    if (!camera) return {world.x, world.z};
    Vector3 s = camera->WorldToScreenPoint(world);
    return {s.x, s.y};
}

// One cell per lean, then repeating while held; the step is the neighbour that lies on screen
// closest to the stick's direction, whichever way the camera looks at the map.
void PadCursor::Steer() {
    Vector2 stick = Gamepad::LeftStick();
    if (glm::length(stick) <= kTilt) {
        leaning_ = false;
        return;
    }
    if (leaning_) {
        repeat_ -= Time::deltaTime();
        if (repeat_ > 0) return;
    }
    repeat_ = leaning_ ? kRepeat : kFirstRepeat;
    leaning_ = true;
    const Vector2 from = ScreenOf(cell());
    int bestX = 0, bestZ = 0;
    float best = -2.0f;
    for (int dx = -1; dx <= 1; ++dx)
        for (int dz = -1; dz <= 1; ++dz) {
            if (dx == 0 && dz == 0) continue;
            Vector2 way = ScreenOf(cell() + Vector3(kCell * static_cast<float>(dx), 0, kCell * static_cast<float>(dz))) - from;
            float match = glm::length(way) > 1e-4f ? glm::dot(way / glm::length(way), stick / glm::length(stick)) : -2.0f;
            if (match > best) best = match, bestX = dx, bestZ = dz;
        }
    Step(bestX, bestZ);
}

// The cursor stays on the build area's cells.
void PadCursor::Step(int dx, int dz) {
    const Vector3 centre = transform()->position();
    const Vector3 origin = BuildPhase::GridPoint(centre);
    auto limit = [](float lo, float hi, float base) {
        return std::pair{static_cast<int>(std::ceil((lo - base) / kCell)), static_cast<int>(std::floor((hi - base) / kCell)) - 1};
    };
    auto [minX, maxX] = limit(centre.x - halfSize.x, centre.x + halfSize.x, origin.x);
    auto [minZ, maxZ] = limit(centre.z - halfSize.y, centre.z + halfSize.y, origin.z);
    x_ = std::clamp(x_ + dx, minX, std::max(minX, maxX));
    z_ = std::clamp(z_ + dz, minZ, std::max(minZ, maxZ));
}
