// SPDX-License-Identifier: MIT
#pragma once
// The window as the rest of the engine sees it, with the renderer that draws into it. Its SDL
// implementation lives in the desktop module, which only a windowed run loads.

#include "engine/core/EngineSystem.h"

namespace engine {

class FrameRenderer;

class Screen : public EngineSystem {
public:
    /// True for an OpenGL ES context, false for the desktop GL fallback.
    virtual bool gles() const = 0;
    /// Pixels of the drawable area (differs from the window size on high-density screens).
    virtual void DrawableSize(int& width, int& height) const = 0;
    /// Waits for the vertical blank every display-rate / fps frames where the driver can.
    virtual void PaceTo(int fps) = 0;
    virtual void Swap() = 0;
    /// Full screen on or off; the choice is kept in the data dir and taken again at the next start.
    virtual void ToggleFullscreen() = 0;
    virtual bool fullscreen() const = 0;
    virtual FrameRenderer& renderer() = 0;
    /// The window may open on another thread: the thread that draws takes its GL context (and the
    /// engine learns the window's size) before it draws.
    virtual void TakeContext() = 0;
    virtual void ReleaseContext() = 0;
};

}  // namespace engine
