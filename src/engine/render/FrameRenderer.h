// SPDX-License-Identifier: MIT
#pragma once
// What draws a frame into the window: the GL renderer of the desktop module.

#include <cstdint>
#include <vector>

namespace engine {

class Engine;
struct RenderSettingsState;

struct Image8 {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // top row first
};

class FrameRenderer {
public:
    virtual ~FrameRenderer() = default;
    virtual void Draw(Engine& engine, const RenderSettingsState& look) = 0;
    /// The back buffer as drawn by the last Draw, top row first.
    virtual Image8 ReadPixels() const = 0;
    virtual int drawCalls() const = 0;
};

}  // namespace engine
