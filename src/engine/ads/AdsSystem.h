// SPDX-License-Identifier: MIT
#pragma once
// The ad-mediation service of the desktop: a rewarded video is a house advertisement over the
// whole screen. Its countdown runs on game time in the outside-callbacks stage, so a replay shows
// and pays the same; the close button and the back key end it early, without a reward.

#include <memory>
#include <random>
#include <string>
#include <string_view>

#include "engine/core/EngineSystem.h"
#include "platform/ads.h"

class DataNode;

namespace engine {

class Engine;
class HouseAd;

struct AdsSettings {
    std::string appKey;         // 8 lowercase hexadecimal characters
    float fillRate = 1.0f;      // share of availability checks that find a video [Limit: 0..1]
    float rewardedSeconds = 5;  // how long a video shows before it pays [Limit: 1..60]
};

/// The "ads" section of the settings; throws DataError naming the field.
AdsSettings ReadAdsSettings(const DataNode& settings);

class AdsSystem final : public EngineSystem {
public:
    /// Throws DataError when the settings' "ads" section is malformed.
    explicit AdsSystem(Engine& engine);
    ~AdsSystem() override;
    static AdsSystem* Find();

    const AdsSettings& settings() const { return settings_; }
    void SetClientSideCallbacks(bool on) { clientSide_ = on; }
    void Init(std::string_view appKey);
    bool initialized() const { return initialized_; }
    void SetPaused(bool paused) { paused_ = paused; }
    bool IsRewardedVideoAvailable();
    void ShowRewardedVideo();
    bool showing() const { return ad_ != nullptr; }
    /// Seconds until the showing video pays; 0 when none shows.
    float secondsLeft() const { return showing() ? secondsLeft_ : 0.0f; }
    /// Ends the showing video before its reward (its close button, the back key).
    void CloseEarly();
    /// Tells the game that a video was watched to the end, as the service does when one pays.
    void ReportRewarded();
    CallbackList<const Ads::Placement&>& rewarded() { return rewarded_; }

    void StepUi() override;
    void RunCallbacks() override;

private:
    void Close(bool watched);

    Engine& engine_;
    AdsSettings settings_;
    bool clientSide_ = false;
    bool initialized_ = false;
    bool paused_ = false;
    float secondsLeft_ = 0;
    std::unique_ptr<HouseAd> ad_;
    std::mt19937_64 fill_;  // its own draws: the game's random sequence stays as it was
    CallbackList<const Ads::Placement&> rewarded_;
};

}  // namespace engine
