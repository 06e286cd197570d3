// SPDX-License-Identifier: MIT
#pragma once
// The game's one contact with the ad-mediation service: starts it with the game's application key,
// passes the application's pause state on, and shows rewarded videos whose reward runs a callback
// once. The battle reaches the registered one through `instance`; each scene holds one.

#include <functional>
#include <string>

#include "platform/ads.h"
#include "platform/scene.h"

class MediationManager : public Component {
public:
    /// The running game's registered one (see GameServices); null until one registers.
    static MediationManager* instance();

    /// The application key the service was started with.
    std::string appKey;

    /// Shows a rewarded video if one is available and keeps `callback` to run, once, when its reward
    /// is reported; it replaces a callback still pending. With no video it is dropped, with one log
    /// line, and never runs.
    void ShowRewarded(std::function<void()> callback);
    bool pending() const { return static_cast<bool>(actionCallback); }

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    void Init();
    void RewardedVideoAdRewardedEvent(const Ads::Placement& placement);

    std::function<void()> actionCallback;
};
