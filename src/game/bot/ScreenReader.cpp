// SPDX-License-Identifier: MIT
#include "game/bot/ScreenReader.h"

#include <charconv>
#include <cstdlib>

#include "platform/scene.h"
#include "platform/ui.h"

namespace bot {
namespace {

// Looks objects up in the scene afresh on each call and keeps nothing between calls. Lookups by
// parent and path go through ShownUnder, and button lookups also pass Pressable, which wants an
// enabled, interactable button. Null or an empty optional stands for every way of not finding
// something, so a caller can simply ask again next frame.
Button* Pressable(GameObject* o) {
    Button* b = o ? o->GetComponent<Button>() : nullptr;
    return b && b->isActiveAndEnabled() && b->interactable() ? b : nullptr;
}

// The path is followed from the parent's transform; activeInHierarchy also rejects a child that is
// active itself but sits under a hidden object.
GameObject* ShownUnder(std::string_view parent, std::string_view path) {
    GameObject* root = GameObject::Find(parent);
    Transform* t = root ? root->transform()->Find(path) : nullptr;
    return t && t->gameObject()->activeInHierarchy() ? t->gameObject() : nullptr;
}

}  // namespace

Button* ShownButton(std::string_view name) { return Pressable(GameObject::Find(name)); }

Button* ShownButton(std::string_view parent, std::string_view path) { return Pressable(ShownUnder(parent, path)); }

bool Showing(std::string_view name) { return GameObject::Find(name) != nullptr; }

Text* ShownText(std::string_view parent, std::string_view path) {
    GameObject* o = ShownUnder(parent, path);
    return o ? o->GetComponent<Text>() : nullptr;
}

Image* ShownImage(std::string_view parent, std::string_view path) {
    GameObject* o = ShownUnder(parent, path);
    return o ? o->GetComponent<Image>() : nullptr;
}

// The whole label must parse: "350" gives 350, while "SELECT", "350 G" or a number too large for
// int gives nothing.
std::optional<int> NumberIn(const Text* label) {
    if (!label || label->text.empty()) return std::nullopt;
    int value = 0;
    const char* end = label->text.data() + label->text.size();
    auto [ptr, ec] = std::from_chars(label->text.data(), end, value);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// strtof stops at the first character that is no part of the number, so "DAMAGE 30 · RANGE 8"
// after "DAMAGE " gives 30.
std::optional<float> NumberAfter(const Text* label, std::string_view word) {
    if (!label) return std::nullopt;
    const size_t at = label->text.find(word);
    if (at == std::string::npos) return std::nullopt;
    const char* from = label->text.c_str() + at + word.size();
    char* end = nullptr;
    const float value = std::strtof(from, &end);
    if (end == from) return std::nullopt;
    return value;
}

Vector2 CentreOf(const Button& button) {
    return button.gameObject()->GetComponent<RectTransform>()->screenRect().center();
}

}  // namespace bot
