// SPDX-License-Identifier: MIT
// The window's pointer events become one state a frame, as a replay line can hold it.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/InputState.h"
#include "engine/window/PointerFeed.h"

namespace {

using engine::InputState;
using engine::PointerFeed;

// One frame's input written as "d" (went down), "h" (held), "u" (went up) and the x position.
std::string Frame(PointerFeed& feed, InputState& in) {
    in.BeginFrame();
    feed.Feed(in);
    std::string s = std::string(in.down ? "d" : "") + (in.held ? "h" : "") + (in.up ? "u" : "");
    return s + std::to_string(static_cast<int>(in.position.x));
}

struct Case {
    const char* name;
    std::function<void(PointerFeed&)> events;  // all arrive before the first frame
    std::vector<std::string> frames;
};

TEST(PointerFeedTest, EachFrameHoldsAtMostOneEdgeAndReleasesWhereThePointerIs) {
    const Vector2 a{10, 5}, b{20, 5}, c{30, 5};
    const Case cases[] = {
        {"a click inside one frame lasts a frame", [&](PointerFeed& f) { f.Press(a), f.Release(a); }, {"dh10", "u10", "10"}},
        {"a press, moves and the release", [&](PointerFeed& f) { f.Press(a), f.Move(b), f.Move(c), f.Release(c); },
         {"dh30", "u30", "30"}},
        {"a release somewhere new moves first", [&](PointerFeed& f) { f.Press(a), f.Release(b); }, {"dh10", "h20", "u20"}},
        {"a second press waits for the release", [&](PointerFeed& f) { f.Press(a), f.Release(a), f.Press(b); },
         {"dh10", "u10", "dh20"}},
        {"moves with nothing held have no position", [&](PointerFeed& f) { f.Move(b), f.Press(a), f.Release(a), f.Move(c); },
         {"dh10", "u10", "10"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        PointerFeed feed;
        InputState in;
        k.events(feed);
        for (const std::string& expected : k.frames) EXPECT_EQ(Frame(feed, in), expected);
    }
}

TEST(PointerFeedTest, WhileAReplayDrivesTheInputTheWindowsEventsAreDropped) {
    PointerFeed feed;
    InputState in;
    in.devicesIgnored = true;
    feed.Press({10, 5});
    EXPECT_EQ(Frame(feed, in), "0");
    in.devicesIgnored = false;
    EXPECT_EQ(Frame(feed, in), "0");
}

}  // namespace
