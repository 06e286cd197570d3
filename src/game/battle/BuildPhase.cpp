// SPDX-License-Identifier: MIT
#include "game/battle/BuildPhase.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/battle/SeeThroughWall.h"

#include "platform/input.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "platform/render.h"
#include "platform/ui.h"

// Deals obstacle kinds to the slots, keeps the chosen kind and the current tool, and turns rays
// into blocks placed or removed. Deal and Choose both set the chosen kind, which Paint later uses
// as an index into the kinds it is given. Each change of kind or tool is stored first and
// announced afterwards, so subscribers see the new state.
void BuildPhase::Deal(const std::vector<Obstracles>& kinds, const std::vector<Image*>& slots, const Component* owner,
                      std::function<void(int)> choose) {
    slotKinds_.clear();
    const int count = static_cast<int>(kinds.size());
    for (Image* slot : slots) {
        // Draws again until the kind is not yet on a slot; with more slots than kinds the loop
        // would never end.
        int id = Random::Range(0, count);
        while (std::find(slotKinds_.begin(), slotKinds_.end(), id) != slotKinds_.end()) id = Random::Range(0, count);
        slotKinds_.push_back(id);
        slot->sprite = kinds[static_cast<size_t>(id)].icon;
        if (auto* button = slot->gameObject()->GetComponent<Button>()) {
            // Without this, a second deal would leave the button also choosing the kind from the
            // earlier one.
            button->onClick.RemoveAllListeners();
            button->onClick.AddListener(owner, [choose, id] { choose(id); });
        }
    }
    if (!slotKinds_.empty()) currentObstracle_ = slotKinds_.front();
    slotChosen.Invoke(ChosenSlot());
}

// The kind is stored unchecked, so it must be a valid index into the kinds later passed to Paint.
void BuildPhase::Choose(int kind) {
    currentObstracle_ = kind;
    slotChosen.Invoke(ChosenSlot());
}

void BuildPhase::ToggleMode() {
    buildMode_ = buildMode_ == Mode::BUILDING ? Mode::REMOVING : Mode::BUILDING;
    modeChanged.Invoke(buildMode_);
}

int BuildPhase::ChosenSlot() const {
    auto it = std::find(slotKinds_.begin(), slotKinds_.end(), currentObstracle_);
    return it == slotKinds_.end() ? -1 : static_cast<int>(it - slotKinds_.begin());
}

// A ray meets the floor at y = 0 give or take rounding; a hit a hair below it is still on that
// cell's floor, or the block would be placed a whole cell down, buried under the floor.
Vector3 BuildPhase::GridPoint(Vector3 p) {
    constexpr float kOnCellFloor = 1e-3f;
    // Floor rounds towards negative infinity, so cells stay 2 units wide across zero: x = 3.7
    // gives 2 and x = -0.5 gives -2. A height of -0.0005 gives 0 rather than -2.
    return {2.0f * std::floor(p.x * 0.5f), 2.0f * std::floor((p.y + kOnCellFloor) * 0.5f), 2.0f * std::floor(p.z * 0.5f)};
}

bool BuildPhase::Paint(const std::vector<Obstracles>& kinds, const Area& area, const Camera& camera, int layerMask) {
    return Paint(kinds, area, camera.ScreenPointToRay(Input::PointerPosition()), layerMask);
}

bool BuildPhase::Paint(const std::vector<Obstracles>& kinds, const Area& area, const Ray& ray, int layerMask) {
    RaycastHit hit;
    if (!Physics::Raycast(ray, hit, std::numeric_limits<float>::infinity(), layerMask)) return false;
    GameObject* hitObject = hit.collider->gameObject();
    if (buildMode_ == Mode::REMOVING) {
        if (hitObject->CompareTag("Obstracle")) Destroy(hitObject);
        return false;
    }
    if (!hitObject->CompareTag("Ground")) return false;
    Vector3 cell = GridPoint(hit.point);
    // A pointer held still hits the same cell frame after frame; comparing with the last cell
    // keeps it from placing a block each time.
    if (cell == lastHitPoint_) return false;
    lastHitPoint_ = cell;
    const Template& block = kinds[static_cast<size_t>(currentObstracle_)].blockTemplate;
    if (GameObject* placed = Instantiate(block, cell + area.gridOffset, Math::Identity())) {
        placed->transform()->SetParent(area.buildArea, true);
        // Only blocks that carry the see-through component need to know the battle.
        if (auto* fade = placed->GetComponent<SeeThroughWall>()) fade->SetController(area.battle);
    }
    return true;
}
