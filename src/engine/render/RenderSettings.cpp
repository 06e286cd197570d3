#include "engine/render/RenderSettingsState.h"
#include "platform/render.h"

namespace engine {
RenderSettingsState& RenderSettingsState::Get() {
    static RenderSettingsState state;
    return state;
}
}  // namespace engine

namespace RenderSettings {
namespace {
engine::RenderSettingsState& S() { return engine::RenderSettingsState::Get(); }
}  // namespace

void SetSky(Color top, Color horizon) {
    S().skyTop = top;
    S().skyHorizon = horizon;
}
Color skyTop() { return S().skyTop; }
Color skyHorizon() { return S().skyHorizon; }
void SetAmbient(Color a) { S().ambient = a; }
Color ambient() { return S().ambient; }
void SetFog(float start, float end) {
    S().fogStart = start;
    S().fogEnd = end;
}
}  // namespace RenderSettings
