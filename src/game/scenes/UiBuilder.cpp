// SPDX-License-Identifier: MIT
#include "game/scenes/UiBuilder.h"

namespace ui {

// Reads 0xRRGGBB; bits above the low 24 are ignored, so opacity comes from alpha alone. 0x43b581
// gives 67/255, 181/255 and 129/255.
Color Hex(unsigned rgb, float alpha) {
    return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
            static_cast<float>(rgb & 0xff) / 255.0f, alpha};
}

// A higher sortingOrder draws later, over canvases with a lower one.
GameObject* MakeCanvas(const std::string& name, int sortingOrder) {
    GameObject* o = GameObject::Create(name);
    o->AddComponent<RectTransform>();
    o->AddComponent<Canvas>()->sortingOrder = sortingOrder;
    return o;
}

GameObject* MakePanel(Transform* parent, const std::string& name) {
    GameObject* o = GameObject::Create(name, parent);
    o->AddComponent<RectTransform>()->Stretch();
    return o;
}

// The image, text and button builders all end up here, so a change to how a Placement is applied
// reaches every widget they make.
RectTransform* MakeRect(Transform* parent, const std::string& name, const Placement& at) {
    GameObject* o = GameObject::Create(name, parent);
    auto* r = o->AddComponent<RectTransform>();
    r->Place(at.anchor, at.pivot, at.position, at.size);
    return r;
}

Image* MakeImage(Transform* parent, const std::string& name, const std::string& sprite, Color color, const Placement& at) {
    auto* image = MakeRect(parent, name, at)->gameObject()->AddComponent<Image>();
    image->sprite = sprite;
    image->color = color;
    return image;
}

Text* MakeText(Transform* parent, const std::string& name, const std::string& text, float size, Color color,
               const Placement& at, TextAnchor align) {
    auto* label = MakeRect(parent, name, at)->gameObject()->AddComponent<Text>();
    label->text = text;
    label->fontSize = size;
    label->color = color;
    label->alignment = align;
    return label;
}

// The face is the returned button's own object, so moving or hiding that object takes the label
// along.
Button* MakeButton(Transform* parent, const std::string& name, const std::string& label, Color color,
                   const Placement& at, float labelSize) {
    Image* face = MakeImage(parent, name, "rounded", color, at);
    auto* button = face->gameObject()->AddComponent<Button>();
    // An empty label adds no Text child, which suits buttons that carry just a picture. Otherwise
    // the label's box is centred and as large as the button.
    if (!label.empty())
        MakeText(face->transform(), "Label", label, labelSize, Hex(0xffffff),
                 {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, at.size});
    return button;
}

RectTransform* MakeRect(Transform* parent, const std::string& name, const WidgetDef& def) {
    return MakeRect(parent, name, def.at);
}

Image* MakeImage(Transform* parent, const std::string& name, const WidgetDef& def) {
    return MakeImage(parent, name, def.sprite, def.color, def.at);
}

Text* MakeText(Transform* parent, const std::string& name, const WidgetDef& def) {
    Text* label = MakeText(parent, name, def.text, def.fontSize, def.color, def.at, def.align);
    // The outline is set only in this overload; the one with separate arguments leaves the Text's
    // default.
    label->outlineColor = def.outline;
    return label;
}

// The def's color tints the face, while the label stays white.
Button* MakeButton(Transform* parent, const std::string& name, const WidgetDef& def) {
    Button* button = MakeButton(parent, name, def.text, def.color, def.at, def.fontSize);
    // The builder above has already set "rounded"; an empty sprite in the def keeps it.
    if (!def.sprite.empty()) button->gameObject()->GetComponent<Image>()->sprite = def.sprite;
    // The gamepad binding is optional; without one the button gets none here.
    if (def.pad) button->BindGamepad(*def.pad);
    return button;
}

}  // namespace ui
