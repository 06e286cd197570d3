// SPDX-License-Identifier: MIT
#include "game/profile/OutfitNumbering.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>

#include "game/profile/ProtectedPrefs.h"
#include "game/profile/SaveKeys.h"
#include "platform/log.h"

namespace {

// A save without a mark was written for list 1.
constexpr int kList1 = 1;
// Entry i: today's number of list 1's outfit i.
constexpr std::array<int, 7> kFromList1 = {0, 1, 2, 6, 3, 4, 5};
constexpr int kList1Size = static_cast<int>(kFromList1.size());

// A stored integer as the store holds it: absent, readable, or there and unreadable.
struct Entry {
    bool present = false;
    std::optional<int> value;
    bool Unreadable() const { return present && !value; }
};

Entry Read(const std::string& key) {
    return {ProtectedPrefs::HasKey(key), ProtectedPrefs::TryGetInt(key)};
}

void LogUnreadable(const std::string& key) {
    Debug::Log("save: the stored \"" + key + "\" cannot be read; it is kept as it is, not renumbered");
}

void RenumberSelected() {
    const Entry selected = Read(SaveKeys::kOutfit);
    if (selected.Unreadable()) LogUnreadable(SaveKeys::kOutfit);
    // A number that was no outfit of list 1 is kept as it is: there is nothing to carry over.
    if (!selected.value || *selected.value < 0 || *selected.value >= kList1Size) return;
    const int now = kFromList1[static_cast<std::size_t>(*selected.value)];
    if (now != *selected.value) ProtectedPrefs::SetInt(SaveKeys::kOutfit, now);
}

// Outfit `to` of today takes what list 1's outfit held (`from`); `current` is what `to` holds now.
// What cannot be read carries no outfit over, and is never deleted. Only an owned marker that must
// land on an unreadable entry replaces it, and the store keeps that entry's text aside first.
void CarryOver(const Entry& from, int to, const Entry& current) {
    const std::string key = SaveKeys::OwnedOutfit(to);
    if (from.value) {
        if (current.value != from.value) ProtectedPrefs::SetInt(key, *from.value);
    } else if (current.value) {
        ProtectedPrefs::DeleteKey(key);
    }
}

void RenumberOwned() {
    std::array<Entry, kFromList1.size()> before;
    for (int i = 0; i < kList1Size; ++i) before[static_cast<std::size_t>(i)] = Read(SaveKeys::OwnedOutfit(i));
    for (int old = 0; old < kList1Size; ++old) {
        const Entry& from = before[static_cast<std::size_t>(old)];
        if (from.Unreadable()) LogUnreadable(SaveKeys::OwnedOutfit(old));
        const int now = kFromList1[static_cast<std::size_t>(old)];
        if (now != old) CarryOver(from, now, before[static_cast<std::size_t>(now)]);
    }
}

}  // namespace

void OutfitNumbering::Renumber() {
    const Entry mark = Read(SaveKeys::kOutfitNumbering);
    if (mark.Unreadable()) {
        // Renumbering a save twice gives its player other outfits: better none than a guess.
        Debug::Log(
            "save: the outfit numbering of this save cannot be read; its outfits are left as they are");
        return;
    }
    if (mark.value.value_or(kList1) >= kCurrent) return;
    // One transaction with the mark: a kill leaves the list-1 save whole, and the next start
    // renumbers it from the start.
    ProtectedPrefs::Transaction renumbering;
    RenumberSelected();
    RenumberOwned();
    ProtectedPrefs::SetInt(SaveKeys::kOutfitNumbering, kCurrent);
}
