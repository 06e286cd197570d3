// SPDX-License-Identifier: MIT
#pragma once
// The window opening on a thread of its own: loading SDL, the GL driver and the shaders takes
// about as long as the rest of the start-up, which goes on meanwhile. The first use of the window
// (the first frame's input, at the latest) waits for it and takes its GL context onto the
// calling thread; an error opening it is thrown there.

#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/window/Screen.h"

namespace engine {

class Engine;

class OpeningScreen final : public Screen {
public:
    /// Starts loading the window module at once; the window opens only once allowed.
    explicit OpeningScreen(Engine& engine);
    ~OpeningScreen() override;
    OpeningScreen(const OpeningScreen&) = delete;
    OpeningScreen& operator=(const OpeningScreen&) = delete;

    /// The checks that may stop the start have passed: the window opens now.
    void AllowOpening();
    /// Waits for the window; throws what opening it threw. [Limit: after AllowOpening]
    Screen& Opened() const;

    void ReadInput() override { Opened().ReadInput(); }
    void ReadWhilePaused() override { Opened().ReadWhilePaused(); }
    void OnPause(bool paused) override { Opened().OnPause(paused); }
    bool gles() const override { return Opened().gles(); }
    void DrawableSize(int& width, int& height) const override { Opened().DrawableSize(width, height); }
    void PaceTo(int fps) override { Opened().PaceTo(fps); }
    void Swap() override { Opened().Swap(); }
    void ToggleFullscreen() override { Opened().ToggleFullscreen(); }
    bool fullscreen() const override { return Opened().fullscreen(); }
    FrameRenderer& renderer() override { return Opened().renderer(); }
    void TakeContext() override { Opened().TakeContext(); }
    void ReleaseContext() override { Opened().ReleaseContext(); }

private:
    void Run();
    void Release(bool open);
    bool WaitForDecision();
    Engine& engine_;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::condition_variable decision_;
    bool decided_ = false;
    bool allowed_ = false;
    // The window's thread hands the window over (or the error opening it) before it tidies up and ends.
    mutable std::condition_variable handOver_;
    bool handedOver_ = false;
    mutable bool waited_ = false;
    mutable bool taken_ = false;
    std::unique_ptr<Screen> screen_;
    std::exception_ptr error_;
};

}  // namespace engine
