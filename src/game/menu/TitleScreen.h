#pragma once
// The start screen until the full main menu is built: the coin balance and a play button that
// loads the battle with a loading bar.

#include <memory>

#include "platform/scene.h"

class Button;
class Image;
class Text;
struct AsyncOperation;

class TitleScreen : public Component {
public:
    Button* playButton = nullptr;
    GameObject* loadingPanel = nullptr;  // shown while the battle loads
    Image* loadingBar = nullptr;
    Ref<Text> coinsLabel;

    void Play();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void CoinUpdate(int coins);
    Routine Loading(std::shared_ptr<const AsyncOperation> op);
    bool loading_ = false;
};
