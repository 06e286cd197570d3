// SPDX-License-Identifier: MIT
#include "engine/core/Engine.h"
#include "engine/render/RenderSettingsState.h"
#include "engine/render/RenderSystem.h"
#include "platform/render.h"

namespace RenderSettings {
namespace {
// Without a running engine the look is set nowhere and reads as the default.
const engine::RenderSettingsState kDefaultLook{};

// Looked up anew on each call, so no pointer is kept beyond the life of a render system; on null
// the setters do nothing.
engine::RenderSettingsState* Look() {
    auto* render = engine::Engine::Find<engine::RenderSystem>();
    return render ? &render->look() : nullptr;
}
const engine::RenderSettingsState& Read() {
    const engine::RenderSettingsState* look = Look();
    return look ? *look : kDefaultLook;
}
}  // namespace

void SetSky(Color top, Color horizon) {
    if (auto* look = Look()) {
        look->skyTop = top;
        look->skyHorizon = horizon;
    }
}
Color skyTop() { return Read().skyTop; }
Color skyHorizon() { return Read().skyHorizon; }
void SetAmbient(Color a) {
    if (auto* look = Look()) look->ambient = a;
}
Color ambient() { return Read().ambient; }
// The pair is stored as given. The mesh shader applies fog only where uFog.y is greater than
// uFog.x, so an equal pair there means no fog.
void SetFog(float start, float end) {
    if (auto* look = Look()) {
        look->fogStart = start;
        look->fogEnd = end;
    }
}
}  // namespace RenderSettings
