// SPDX-License-Identifier: MIT
#pragma once
// Shows the player the build tools' state: the slot of the chosen kind is outlined and the mode
// button says whether a press places or removes blocks. It follows the build phase's callback lists.

#include <string>
#include <vector>

#include "game/battle/BuildPhase.h"
#include "platform/scene.h"

class GameController;
class Image;
class Text;

class BuildPanel : public Component {
public:
    std::vector<Image*> highlights;  // one outline per build slot, in slot order
    Text* modeLabel = nullptr;
    std::string buildingText = "BUILD";  // the label for each tool
    std::string removingText = "REMOVE";

    /// Follows `controller`'s build phase from now on; call before the scene starts.
    void Watch(const GameController& controller);

private:
    void ShowChosen(int slot);
    void ShowMode(Mode mode);
};
