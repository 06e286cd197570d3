// SPDX-License-Identifier: MIT
#pragma once
// The window's pointer events, brought into the frames so that each frame's input is one state that
// a replay line can hold: at most one press or release a frame, a release only where the pointer
// already is, and no position while nothing is held (a finger has none). What does not fit into a
// frame waits for the next.

#include <deque>

#include "platform/math.h"

namespace engine {

class InputState;

class PointerFeed {
public:
    void Press(Vector2 screen) { queue_.push_back({Kind::Press, screen}); }
    void Move(Vector2 screen) { queue_.push_back({Kind::Move, screen}); }
    void Release(Vector2 screen) { queue_.push_back({Kind::Release, screen}); }
    /// Applies this frame's share of the waiting events (after InputState::BeginFrame).
    void Feed(InputState& in);

private:
    enum class Kind { Press, Move, Release };
    struct Event {
        Kind kind;
        Vector2 at;
    };
    /// False when the event has to wait for the next frame.
    bool Apply(const Event& e, InputState& in);
    std::deque<Event> queue_;
    bool changed_ = false;   // pressed or moved in this frame
    bool released_ = false;  // released in this frame
};

}  // namespace engine
