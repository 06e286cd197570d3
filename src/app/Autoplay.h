// SPDX-License-Identifier: MIT
#pragma once
// The playtesting bot at the controls (--autoplay): set up before the first scene loads and before
// recording starts, so a recording of its run replays exactly.

namespace engine {
class Engine;
}

/// `campaign`: the bot plays from the menu as a player would, the store between levels included;
/// otherwise it plays battles only.
void StartAutoplay(engine::Engine& engine, bool campaign = false);
