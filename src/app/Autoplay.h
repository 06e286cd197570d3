#pragma once
// The playtesting bot at the controls (--autoplay): set up before the first scene loads and before
// recording starts, so a recording of its run replays exactly.

namespace engine {
class Engine;
}

void StartAutoplay(engine::Engine& engine);
