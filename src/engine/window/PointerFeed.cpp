// SPDX-License-Identifier: MIT
#include "engine/window/PointerFeed.h"

#include "engine/core/InputState.h"

namespace engine {

void PointerFeed::Feed(InputState& in) {
    if (in.devicesIgnored) {
        // Dropped rather than kept, so stale events are not played once devices count again.
        queue_.clear();
        return;
    }
    changed_ = released_ = false;
    while (!queue_.empty() && Apply(queue_.front(), in)) queue_.pop_front();
}

bool PointerFeed::Apply(const Event& e, InputState& in) {
    switch (e.kind) {
        case Kind::Press:
            if (in.held) return true;
            // Waiting leaves the press at the front of the queue, where it also holds back
            // everything behind it, so the order stays.
            if (released_) return false;
            in.Press(e.at);
            changed_ = true;
            return true;
        case Kind::Move:
            if (in.held && e.at != in.position) {
                in.Move(e.at);
                changed_ = true;
            }
            return true;
        case Kind::Release:
            if (!in.held) return true;
            // For a quick tap with both events queued, the press takes this frame and the release
            // the next, so the tap is seen as held for a frame.
            if (changed_) return false;
            if (e.at != in.position) {
                // The move counts for this frame; the release follows on the next.
                in.Move(e.at);
                changed_ = true;
                return false;
            }
            in.Release(e.at);
            released_ = true;
            return true;
    }
    return true;
}

}  // namespace engine
