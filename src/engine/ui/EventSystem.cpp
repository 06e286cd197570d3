#include "engine/core/Engine.h"
#include "engine/ui/UiHit.h"
#include "platform/ui.h"

namespace EventSystem {

bool IsScreenPointOverUI(Vector2 screenPixels) { return engine::HitTest(screenPixels).overUi; }

bool IsPointerOverUI() { return IsScreenPointOverUI(engine::Engine::Current().input().position); }

}  // namespace EventSystem
