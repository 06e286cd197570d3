// SPDX-License-Identifier: MIT
#include "engine/ads/AdsSystem.h"

#include <cmath>

#include "engine/ads/HouseAd.h"
#include "engine/core/Engine.h"
#include "engine/core/Trace.h"
#include "platform/data.h"

namespace engine {
namespace {

bool IsAppKey(std::string_view key) {
    if (key.size() != 8) return false;
    for (char c : key)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// What the house advertisement pays: one reward of the game's rewarded placement.
Ads::Placement RewardedPlacement() { return {"DefaultRewardedVideo", "Reward", 1}; }

}  // namespace

AdsSettings ReadAdsSettings(const DataNode& settings) {
    const DataNode section = settings["ads"];
    AdsSettings s;
    s.appKey = section.String("appKey");
    if (!IsAppKey(s.appKey)) section["appKey"].Fail("expected 8 lowercase hexadecimal characters");
    s.fillRate = section.FloatIn("fillRate", 0.0f, 1.0f);
    s.rewardedSeconds = section.FloatIn("rewardedSeconds", 1.0f, 60.0f);
    return s;
}

AdsSystem::AdsSystem(Engine& engine)
    : engine_(engine), settings_(ReadAdsSettings(engine.settings())), fill_(engine.seed()) {}

// The overlay's objects go with the engine; only the capture of the input is the system's to undo.
AdsSystem::~AdsSystem() {
    if (ad_) ad_->Release();
    engine_.input().modal.Reset();
}

AdsSystem* AdsSystem::Find() { return Engine::Find<AdsSystem>(); }

void AdsSystem::Init(std::string_view appKey) {
    const bool known = appKey == settings_.appKey;
    TraceLine("adsInit").Bool("started", known);
    if (!known) {
        engine_.Log("ads: not started: the application key is not the game's");
        return;
    }
    if (!initialized_) engine_.Log("ads: started");
    initialized_ = true;
}

bool AdsSystem::IsRewardedVideoAvailable() {
    if (!initialized_ || showing()) return false;
    if (settings_.fillRate >= 1.0f) return true;
    if (settings_.fillRate <= 0.0f) return false;
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(fill_) < settings_.fillRate;
}

void AdsSystem::ShowRewardedVideo() {
    if (!initialized_ || showing()) {
        engine_.Log("ads: no rewarded video to show");
        return;
    }
    secondsLeft_ = settings_.rewardedSeconds;
    ad_ = std::make_unique<HouseAd>(secondsLeft_, [this] { CloseEarly(); });
    engine_.input().modal = ad_->root();
    TraceLine("adsShow").Num("seconds", secondsLeft_);
}

void AdsSystem::CloseEarly() {
    if (showing()) Close(false);
}

void AdsSystem::ReportRewarded() {
    TraceLine("adsRewarded").Bool("toGame", clientSide_);
    if (clientSide_ && !rewarded_.Empty()) rewarded_.Invoke(RewardedPlacement());
}

void AdsSystem::Close(bool watched) {
    ad_.reset();
    engine_.input().modal.Reset();
    TraceLine("adsClose").Bool("watched", watched);
}

// The back key closes the video as its close button does; the game does not see it.
void AdsSystem::StepUi() {
    if (showing() && engine_.input().back) CloseEarly();
}

// Watched to the end: the reward is reported first, then the video closes.
void AdsSystem::RunCallbacks() {
    if (!showing() || paused_) return;
    secondsLeft_ -= engine_.unscaledDeltaTime();
    if (secondsLeft_ > 0) {
        ad_->ShowSecondsLeft(secondsLeft_);
        return;
    }
    ReportRewarded();
    Close(true);
}

}  // namespace engine

namespace Ads {

std::string ApplicationKey() {
    auto* s = engine::AdsSystem::Find();
    return s ? s->settings().appKey : std::string();
}

void SetClientSideCallbacks(bool on) {
    if (auto* s = engine::AdsSystem::Find()) s->SetClientSideCallbacks(on);
}

void Init(std::string_view appKey) {
    if (auto* s = engine::AdsSystem::Find()) s->Init(appKey);
}

// Without the service nothing is ever reported: subscribers wait on a list that never fires.
CallbackList<const Placement&>& RewardedVideoAdRewardedEvent() {
    if (auto* s = engine::AdsSystem::Find()) return s->rewarded();
    static CallbackList<const Placement&> silent;
    return silent;
}

void OnApplicationPause(bool paused) {
    if (auto* s = engine::AdsSystem::Find()) s->SetPaused(paused);
}

bool IsRewardedVideoAvailable() {
    auto* s = engine::AdsSystem::Find();
    return s && s->IsRewardedVideoAvailable();
}

void ShowRewardedVideo() {
    if (auto* s = engine::AdsSystem::Find()) s->ShowRewardedVideo();
}

}  // namespace Ads
