// SPDX-License-Identifier: MIT
#include "engine/social/SocialSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/Trace.h"
#include "platform/social.h"

namespace engine {

// Completes initialisation requests outside the call that makes them: Init queues its callback,
// and RunCallbacks drains the queue, setting the initialised flag before each callback runs. The
// Social functions forward to the system the engine finds; without one, a callback handed to Init
// is dropped.
void SocialSystem::Init(std::function<void()> onInitComplete) {
    engine_.Log("social: initialising");
    TraceLine("socialInit");
    pending_.push_back(std::move(onInitComplete));
}

void SocialSystem::ActivateApp() {
    engine_.Log("social: app activated");
    TraceLine("socialActivateApp").Bool("initialized", initialized_);
}

void SocialSystem::RunCallbacks() {
    // Taking the queue into a local lets a callback call Init again without disturbing this loop;
    // that request waits for the next RunCallbacks.
    auto completed = std::move(pending_);
    pending_.clear();
    for (auto& callback : completed) {
        initialized_ = true;
        engine_.Log("social: initialised");
        TraceLine("socialInitComplete");
        if (callback) callback();
    }
}

namespace {
SocialSystem* Find() {
    return Engine::Find<SocialSystem>();
}
}  // namespace

}  // namespace engine

namespace Social {

bool IsInitialized() {
    auto* s = engine::Find();
    return s && s->initialized();
}

void Init(std::function<void()> onInitComplete) {
    if (auto* s = engine::Find()) s->Init(std::move(onInitComplete));
}

void ActivateApp() {
    if (auto* s = engine::Find()) s->ActivateApp();
}

}  // namespace Social
