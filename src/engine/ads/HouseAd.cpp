// SPDX-License-Identifier: MIT
#include "engine/ads/HouseAd.h"

#include <cmath>
#include <string>

#include "platform/ui.h"

namespace engine {
namespace {

// Builds the whole overlay in code. The constructor makes a root canvas and a stretched backdrop,
// then hangs the picture, labels and close button under that backdrop, so removing the root
// removes everything. Small helpers make one object each, place it and set its component. Only the
// root and the countdown label are remembered, as references that are tested before use because
// the scene objects can be gone first.
constexpr int kOverEverything = 10000;  // above every canvas the game makes

// Unpacks 0xRRGGBB into channels from 0 to 1; alpha is given apart. 0xffe066 gives 255/255 = 1,
// 224/255 = about 0.88 and 102/255 = 0.4.
Color Rgb(unsigned rgb, float alpha = 1.0f) {
    return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
            static_cast<float>(rgb & 0xff) / 255.0f, alpha};
}

// Both anchor arguments get the same point, so the rectangle hangs from that point and takes its
// extent from `size`.
RectTransform* Place(GameObject* o, Vector2 anchor, Vector2 position, Vector2 size) {
    auto* r = o->AddComponent<RectTransform>();
    r->Place(anchor, anchor, position, size);
    return r;
}

Image* AddImage(Transform* parent, const char* name, const char* sprite, Color color, Vector2 anchor,
                Vector2 position, Vector2 size) {
    GameObject* o = GameObject::Create(name, parent);
    Place(o, anchor, position, size);
    auto* image = o->AddComponent<Image>();
    image->sprite = sprite;
    image->color = color;
    return image;
}

Text* AddText(Transform* parent, const char* name, const std::string& text, float fontSize, Color color,
              Vector2 position, Vector2 size) {
    GameObject* o = GameObject::Create(name, parent);
    Place(o, {0.5f, 0.5f}, position, size);
    auto* label = o->AddComponent<Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->color = color;
    return label;
}

// Rounding up keeps 0 off the screen until the time is used up: 4.2 shows 5 and 0.1 still shows 1.
std::string SecondsText(float seconds) {
    return "Reward in " + std::to_string(static_cast<int>(std::ceil(seconds)));
}

// The creative: the game advertising itself, in the colours of its battle screens.
void AddCreative(Transform* root) {
    AddImage(root, "Glow", "disc", Rgb(0xffe066, 0.18f), {0.5f, 0.5f}, {0, 260}, {900, 900});
    AddImage(root, "Bow", "bow", Rgb(0xffe066), {0.5f, 0.5f}, {0, 300}, {420, 420});
    const char* blocks[] = {"crate", "stone", "hay"};
    // `i - 1` centres the row: x is -200, 0 and 200, which leaves gaps of 50 between blocks 150
    // wide.
    for (int i = 0; i < 3; ++i)
        AddImage(root, "Block", blocks[i], Rgb(0xfdf6e3), {0.5f, 0.5f}, {static_cast<float>(i - 1) * 200.0f, -40},
                 {150, 150});
    AddText(root, "Title", "ARROWGUARD", 120, Rgb(0xffe066), {0, -250}, {1000, 160})->outlineColor = Rgb(0x1d2b3a);
    AddText(root, "Line", "Paint the path. Hold the wall.", 54, Rgb(0xfdf6e3), {0, -380}, {1000, 90});
}

}  // namespace

HouseAd::HouseAd(float seconds, std::function<void()> onClose) {
    GameObject* root = GameObject::Create("HouseAd");
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>()->sortingOrder = kOverEverything;
    DontDestroyOnLoad(root);
    // A backdrop that takes every press, so nothing under the advertisement can be hit.
    GameObject* backdrop = GameObject::Create("Backdrop", root->transform());
    backdrop->AddComponent<RectTransform>()->Stretch();
    backdrop->AddComponent<Image>()->color = Rgb(0x101820);
    AddCreative(backdrop->transform());
    AddText(backdrop->transform(), "AdTag", "AD", 40, Rgb(0x9aa7b4), {-440, 860}, {120, 60});
    countdown_ = AddText(backdrop->transform(), "Countdown", SecondsText(seconds), 64, Rgb(0xffffff), {0, -700},
                         {1000, 100});
    Image* close = AddImage(backdrop->transform(), "CloseButton", "rounded", Rgb(0x1d2b3a), {1, 1}, {-40, -40},
                            {130, 130});
    auto* button = close->gameObject()->AddComponent<Button>();
    // A click runs `onClose` and nothing else; the overlay itself goes when this object is
    // destroyed.
    button->onClick.AddListener(std::move(onClose));
    AddImage(close->transform(), "Cross", "cross", Rgb(0xffffff), {0.5f, 0.5f}, {0, 0}, {70, 70});
    root_ = root;
}

HouseAd::~HouseAd() {
    // Null after Release() or once the root is gone, and then there is nothing left to destroy.
    if (GameObject* root = root_.Get()) Destroy(root);
}

void HouseAd::ShowSecondsLeft(float seconds) {
    if (Text* label = countdown_.Get()) label->text = SecondsText(seconds);
}

}  // namespace engine
