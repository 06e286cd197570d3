// SPDX-License-Identifier: MIT
#include "engine/Setup.h"

#include "engine/ads/AdsSystem.h"
#include "engine/analytics/AnalyticsSystem.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/haptics/HapticsSystem.h"
#include "engine/http/HttpSystem.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/notifications/NotificationSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/PrefsSystem.h"
#include "engine/render/PngWriter.h"
#include "engine/render/RenderSystem.h"
#include "engine/social/SocialSystem.h"
#include "engine/ui/UiSystem.h"
#include "engine/window/OpeningScreen.h"

namespace engine {

void InstallSystems(Engine& engine) {
    // The window module starts loading at once, but the store and its settings (and the web
    // client's) are checked before a window opens.
    std::unique_ptr<OpeningScreen> opening;
    // A headless engine leaves this empty, which skips the window block below and gives
    // RenderSystem a null window.
    if (!engine.headless()) opening = std::make_unique<OpeningScreen>(engine);
    engine.AddSystem(std::make_unique<PrefsSystem>(engine));
    ReadWorldTimeSettings(engine.settings());
    Screen* window = nullptr;
    if (opening) {
        // Must come before the move, which leaves opening empty. The engine owns the screen from
        // then on; window is a plain pointer kept for RenderSystem.
        opening->AllowOpening();
        window = engine.AddSystem<Screen>(std::move(opening));
    }
    engine.AddSystem(std::make_unique<NavigationSystem>(engine));
    engine.AddSystem(std::make_unique<PhysicsWorld>(engine));
    engine.AddSystem(std::make_unique<AnimationSystem>(engine));
    engine.AddSystem(std::make_unique<AudioSystem>(engine));  // after animation: event sounds mix this frame
    engine.AddSystem(std::make_unique<UiSystem>(engine));
    engine.AddSystem(std::make_unique<HapticsSystem>());
    engine.AddSystem(std::make_unique<RenderSystem>(engine, window));
    engine.AddSystem(std::make_unique<AnalyticsSystem>(engine));
    engine.AddSystem(std::make_unique<SocialSystem>(engine));
    engine.AddSystem(std::make_unique<AdsSystem>(engine));  // after the UI: its overlay's clicks come first
    engine.AddSystem(std::make_unique<HttpSystem>(engine));
    engine.AddSystem(std::make_unique<NotificationSystem>(engine));
}

// Both launchers call this after the first scene is loaded, when there are shown pictures to
// paint, and before their first RunFrame.
void PrepareFirstFrame(Engine& engine) {
    if (engine.headless()) return;
    if (auto* ui = engine.GetSystem<UiSystem>()) ui->PaintShownPictures();
}

// The launcher's timer run calls this on an engine without InstallSystems, so the notification
// system is built here on the stack and is gone on return.
int DeliverDueNotifications(Engine& engine) {
    NotificationSystem notifications(engine);
    return notifications.DeliverDueNow();
}

// An engine without a PrefsSystem has nothing to save and reports the same empty string as a save
// that worked.
std::string FinishSaving(Engine& engine) {
    auto* prefs = engine.GetSystem<PrefsSystem>();
    return prefs ? prefs->FinishSaving() : std::string();
}

// Two different failures give false, each with its own log line: no drawing, or a PNG that could
// not be written. The launcher turns false into exit status 1.
bool WriteScreenshot(Engine& engine, const std::string& file) {
    RenderSystem* render = engine.GetSystem<RenderSystem>();
    // Checked before Capture, so a frame is read back only from a renderer that draws.
    if (!render || !render->drawing()) {
        engine.Log("screenshot " + file + " not written: nothing is drawn without a window");
        return false;
    }
    if (!WritePng(render->Capture(), file)) {
        engine.Log("screenshot " + file + " not written: the file cannot be written");
        return false;
    }
    return true;
}

}  // namespace engine
