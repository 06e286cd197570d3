// SPDX-License-Identifier: MIT
#pragma once
// The ad-mediation service: rewarded videos only. On the desktop a video is a house advertisement
// that covers the screen for a few seconds with a countdown and a close button; watched to the end
// it reports the reward and closes, closed early it reports nothing. While it shows, the game sees
// no pointer, back key or controller input. Its application key, fill rate and length are settings.

#include <string>
#include <string_view>

#include "platform/callbacks.h"

namespace Ads {

/// The placement record that comes with a reward report.
struct Placement {
    std::string placementName;
    std::string rewardName;
    int rewardAmount = 0;
};

/// The application key the ad network issued for this game (a setting, checked at start).
std::string ApplicationKey();
/// With client-side callbacks on, rewards are reported to the game itself through
/// RewardedVideoAdRewardedEvent; off, they are not reported to the game at all.
void SetClientSideCallbacks(bool on);
/// Starts the service. A key other than the game's leaves it unstarted, with one log line: no
/// video is ever available then.
void Init(std::string_view appKey);
/// Reported on the main loop, in the outside-callbacks stage of the frame in which a video was
/// watched to the end. A subscription ends by itself when its subscriber is deleted.
CallbackList<const Placement&>& RewardedVideoAdRewardedEvent();
/// The application's pause state (true when paused): a showing video holds its countdown.
void OnApplicationPause(bool paused);
/// Whether ShowRewardedVideo would show one now: started, none showing, and filled.
bool IsRewardedVideoAvailable();
/// Shows a rewarded video; does nothing, with one log line, when none is available.
void ShowRewardedVideo();

}  // namespace Ads
