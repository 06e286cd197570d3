// SPDX-License-Identifier: MIT
#pragma once
// The player's coin balance (masked in memory), the mute flag, and the start of the analytics and
// social services. One per run: the first one registers as `instance` and survives scene loads;
// a later copy destroys its own object.

#include "game/profile/SecureInt.h"
#include "platform/callbacks.h"
#include "platform/scene.h"

class ProfileManager : public Component {
public:
    /// The running game's registered one (see GameServices); null until one registers.
    static ProfileManager* instance();

    /// Called with the new balance after every set of the balance.
    CallbackList<int> CoinsUpdate;

    int CoinsCount() const;
    /// Masks `v` anew, stores it under SaveKeys::kCoins and announces it, also when unchanged.
    void SetCoinsCount(int v);
    /// Adds `n` coins to the balance, stored and announced as SetCoinsCount does; a sum past the
    /// range of the balance stops at its end instead of wrapping round.
    void AddCoins(int n);
    bool Mute() const;
    /// Sets the flag and the listener's master volume (0 when muted, else 1). Not stored here.
    void SetMute(bool m);
    void InitializeAnalytics();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    /// Masks `v` anew and tells the listeners, without storing it.
    void Announce(int v);
    bool mute = false;
    SecureInt coinsCount;
};
