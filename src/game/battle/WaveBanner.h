// SPDX-License-Identifier: MIT
#pragma once
// The fight's big centre text: the last seconds before the first wave as 3, 2, 1, then "WAVE 2/3"
// for a moment as each wave starts.

#include <string>

#include "platform/scene.h"

class GameController;
class Text;

class WaveBanner : public Component {
public:
    // Wired by the scene.
    GameController* gameController = nullptr;
    Text* label = nullptr;
    std::string waveText;  // with the blanks "{wave}" and "{waves}"

protected:
    void LateUpdate() override;

private:
    std::string Showing();
    int bannerWave_ = -1;
    float bannerSince_ = 0;
};
