#include "game/profile/ProfileManager.h"

#include <optional>

#include "game/profile/ProtectedPrefs.h"
#include "platform/analytics.h"
#include "platform/audio.h"
#include "platform/log.h"
#include "platform/social.h"

namespace {
const char* const kBalanceKey = "mob.ads.activityHandler";
}

int ProfileManager::CoinsCount() const {
    return coinsCount.GetValue();
}

void ProfileManager::SetCoinsCount(int v) {
    ProtectedPrefs::SetInt(kBalanceKey, v);
    Announce(v);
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
    if (!instance) {
        instance = this;
        InitializeAnalytics();
    } else if (instance != this) {
        Destroy(gameObject());
    }
    DontDestroyOnLoad(gameObject());
}

// Loads the balance once and announces it. Nothing is written back: the store already holds that
// value (a missing key reads as 0), and a stored balance that cannot be read shows as 0 but is
// kept, since it may be the player's coins.
void ProfileManager::Start() {
    if (CoinsCount() != 0) return;
    std::optional<int> stored = ProtectedPrefs::HasKey(kBalanceKey) ? ProtectedPrefs::TryGetInt(kBalanceKey) : 0;
    if (!stored) Debug::Log("profile: the stored coin balance cannot be read; it is kept as it is and 0 is shown");
    Announce(stored.value_or(0));
}

void ProfileManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}
