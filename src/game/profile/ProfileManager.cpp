#include "game/profile/ProfileManager.h"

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
    coinsCount = SecureInt(v);
    ProtectedPrefs::SetInt(kBalanceKey, v);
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

// Loads the balance once, and stores and announces it again through the property. A stored balance
// that cannot be read shows as 0 but is not overwritten by that 0: it may be the player's coins.
void ProfileManager::Start() {
    if (CoinsCount() != 0) return;
    if (!ProtectedPrefs::HasKey(kBalanceKey)) return SetCoinsCount(0);
    if (auto stored = ProtectedPrefs::TryGetInt(kBalanceKey)) return SetCoinsCount(*stored);
    Debug::Log("profile: the stored coin balance cannot be read; it is kept as it is and 0 is shown");
    coinsCount = SecureInt(0);
    if (!CoinsUpdate.Empty()) CoinsUpdate.Invoke(0);
}

void ProfileManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}
