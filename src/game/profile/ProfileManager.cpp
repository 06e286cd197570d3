// SPDX-License-Identifier: MIT
#include "game/profile/ProfileManager.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "game/profile/GameServices.h"
#include "game/profile/ProtectedPrefs.h"
#include "game/profile/SaveKeys.h"
#include "platform/analytics.h"
#include "platform/audio.h"
#include "platform/log.h"
#include "platform/social.h"

int ProfileManager::CoinsCount() const {
    return coinsCount.GetValue();
}

void ProfileManager::SetCoinsCount(int v) {
    ProtectedPrefs::SetInt(SaveKeys::kCoins, v);
    Announce(v);
}

void ProfileManager::AddCoins(int n) {
    using Limits = std::numeric_limits<int>;
    const long long sum = static_cast<long long>(CoinsCount()) + n;
    SetCoinsCount(static_cast<int>(std::clamp<long long>(sum, Limits::min(), Limits::max())));
}

void ProfileManager::Announce(int v) {
    coinsCount = SecureInt(v);
    if (!CoinsUpdate.Empty()) CoinsUpdate.Invoke(v);
}

bool ProfileManager::Mute() const {
    return mute;
}

void ProfileManager::SetMute(bool m) {
    mute = m;
    AudioListener::SetVolume(m ? 0.0f : 1.0f);
}

void ProfileManager::InitializeAnalytics() {
    Analytics::Initialize();
    if (Social::IsInitialized()) {
        Social::ActivateApp();
        return;
    }
    Social::Init([] { Social::ActivateApp(); });
}

void ProfileManager::Awake() {
    if (!instance()) {
        Services().profile = this;
        InitializeAnalytics();
    } else if (instance() != this) {
        Destroy(gameObject());
    }
    DontDestroyOnLoad(gameObject());
}

// Loads the balance once and announces it. A first run stores its 0; a stored balance is not
// written again, since the store already holds it, and one that cannot be read shows as 0 but is
// kept, since it may be the player's coins.
void ProfileManager::Start() {
    if (CoinsCount() != 0) return;
    if (!ProtectedPrefs::HasKey(SaveKeys::kCoins)) {
        SetCoinsCount(0);
        return;
    }
    std::optional<int> stored = ProtectedPrefs::TryGetInt(SaveKeys::kCoins);
    if (!stored) Debug::Log("profile: the stored coin balance cannot be read; it is kept as it is and 0 is shown");
    Announce(stored.value_or(0));
}

void ProfileManager::OnDestroy() {
    if (instance() == this) Services().profile = nullptr;
}

ProfileManager* ProfileManager::instance() {
    return Services().profile;
}
