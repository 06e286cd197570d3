// SPDX-License-Identifier: MIT
#include "app/Autoplay.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/replay/DrivenInput.h"
#include "game/bot/Autoplayer.h"

// Feeds the bot's decisions to the engine as driven input; the callback shares ownership, so the
// bot outlives this call.
void StartAutoplay(engine::Engine& engine, bool campaign) {
    auto bot = std::make_shared<Autoplayer>(campaign);
    engine.AddSystem(std::make_unique<engine::DrivenInput>(engine, [bot] {
        Autoplayer::Input in = bot->Decide();
        return engine::DrivenFrame{in.pointer, in.back};
    }));
}
