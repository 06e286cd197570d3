#pragma once
// Shows the player the build tools' state: the slot of the chosen kind is outlined and the mode
// button says whether a press places or removes blocks.

#include <vector>

#include "platform/scene.h"

class GameController;
class Image;
class Text;

class BuildPanel : public Component {
public:
    GameController* controller = nullptr;
    std::vector<Image*> highlights;  // one outline per slot of the controller's slotPanel
    Text* modeLabel = nullptr;

protected:
    void LateUpdate() override;
};
