// SPDX-License-Identifier: MIT
#pragma once
// The house advertisement's picture: a screen-space canvas over every other one, surviving scene
// loads while it shows: the game's title, a line about it, the countdown and a close button.

#include <functional>

#include "platform/scene.h"

class Text;

namespace engine {

class HouseAd {
public:
    /// Builds the overlay showing `seconds`; `onClose` runs when its close button is clicked.
    HouseAd(float seconds, std::function<void()> onClose);
    /// Removes the overlay at the end of the frame.
    ~HouseAd();
    HouseAd(const HouseAd&) = delete;
    HouseAd& operator=(const HouseAd&) = delete;

    GameObject* root() const { return root_.Get(); }
    /// The countdown shows whole seconds, rounded up.
    void ShowSecondsLeft(float seconds);
    /// Forgets the overlay without removing it (the engine is shutting down and removes everything).
    void Release() { root_.Reset(); }

private:
    Ref<GameObject> root_;
    Ref<Text> countdown_;
};

}  // namespace engine
