// SPDX-License-Identifier: MIT
#include "engine/core/Engine.h"
#include "engine/render/Registry.h"
#include "engine/ui/UiSystem.h"
#include "platform/log.h"
#include "platform/ui.h"

// Keeps click listeners as shared entries and decides when a button may take a press. An owned
// listener is called only while its owner's life token lasts, and expired entries stay in the list
// until RemoveAllListeners.
void ButtonClickedEvent::AddListener(std::function<void()> listener) {
    entries_.push_back(std::make_shared<Entry>(Entry{std::move(listener), false, {}}));
}

void ButtonClickedEvent::AddListener(const Object* owner, std::function<void()> listener) {
    entries_.push_back(std::make_shared<Entry>(Entry{std::move(listener), true, owner->LifeToken()}));
}

void ButtonClickedEvent::AddOperation(Component* target, std::string operation) {
    Ref<Component> ref(target);
    AddListener(target, [ref, operation] {
        if (Component* c = ref.Get(); c && !c->CallOperation(operation))
            Debug::Log("button: \"" + c->gameObject()->name + "\" has no operation \"" + operation + "\"");
    });
}

void ButtonClickedEvent::RemoveAllListeners() { entries_.clear(); }

int ButtonClickedEvent::listenerCount() const {
    int n = 0;
    for (auto& e : entries_) n += (!e->owned || !e->owner.expired()) ? 1 : 0;
    return n;
}

void ButtonClickedEvent::Invoke() {
    // The copy shares the entries, so one cleared during this round still runs and one added waits
    // for the next Invoke. Expiry is tested just before each call, so an owner destroyed by an
    // earlier listener is skipped.
    const auto snapshot = entries_;  // listeners may add or clear listeners
    for (auto& e : snapshot)
        if (!e->owned || !e->owner.expired()) e->fn();
}

Button::Button() = default;
Button::~Button() {
    if (gamepad_) engine::Registry<Button>::Remove(this);
}

void Button::BindGamepad(PadButton button) {
    if (!gamepad_) engine::Registry<Button>::Add(this);
    gamepad_ = button;
}

void Button::SetInteractable(bool interactable) {
    // Only a change from off to on restarts the wait; setting true again leaves it alone.
    if (interactable && !interactable_) shownFrame_ = Time::frameCount();
    interactable_ = interactable;
}

void Button::OnEnable() { shownFrame_ = Time::frameCount(); }

// A button shown in frame 10 refuses presses in 10 and takes them from 11.
bool Button::TakesPressesNow() const { return interactable_ && isActiveAndEnabled() && shownFrame_ < Time::frameCount(); }

bool Button::pressed() const {
    const auto* ui = engine::Engine::Find<engine::UiSystem>();
    return ui && ui->pressed() == this;
}
