// SPDX-License-Identifier: MIT
#include "game/profile/SaveNotice.h"

#include "platform/prefs.h"

// Polls the store's count of unsaved changes at start and on each update, switching the banner
// only when its state differs.
void SaveNotice::Start() {
    Follow();
}

void SaveNotice::Update() {
    Follow();
}

void SaveNotice::Follow() {
    if (!banner) return;
    const bool unsaved = Prefs().UnsavedChanges() > 0;
    if (banner->activeSelf() != unsaved) banner->SetActive(unsaved);
}
