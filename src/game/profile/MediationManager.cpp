// SPDX-License-Identifier: MIT
#include "game/profile/MediationManager.h"

#include "game/profile/GameServices.h"
#include "platform/log.h"

namespace {
// The key the ad network issued for the game, a setting rather than a literal in the code.
std::string AppKeyAndroid() { return Ads::ApplicationKey(); }
}  // namespace

void MediationManager::Awake() {
    if (instance() && !instance()->gameObject()->destroyed()) {
        DontDestroyOnLoad(gameObject());
        return;
    }
    Services().mediation = this;
    Init();
}

// The service's subscription would end with this object anyway; removing it says so.
void MediationManager::OnDestroy() {
    Ads::RewardedVideoAdRewardedEvent().Unsubscribe(this);
    if (instance() == this) Services().mediation = nullptr;
}

void MediationManager::Init() {
    Ads::SetClientSideCallbacks(true);
    appKey = AppKeyAndroid();
    Ads::Init(appKey);
    Ads::RewardedVideoAdRewardedEvent().Subscribe(this, &MediationManager::RewardedVideoAdRewardedEvent);
}

void MediationManager::OnApplicationPause(bool paused) { Ads::OnApplicationPause(paused); }

void MediationManager::ShowRewarded(std::function<void()> callback) {
    if (!Ads::IsRewardedVideoAvailable()) {
        Debug::Log("MediationManager: the rewarded-video availability check returned false");
        return;
    }
    actionCallback = std::move(callback);
    Ads::ShowRewardedVideo();
}

// Cleared before it runs, so a second report for the same video, or one from inside the payout,
// finds nothing pending.
void MediationManager::RewardedVideoAdRewardedEvent(const Ads::Placement& /*placement*/) {
    if (!actionCallback) return;
    auto payout = std::move(actionCallback);
    actionCallback = nullptr;
    payout();
}

MediationManager* MediationManager::instance() {
    return Services().mediation;
}
