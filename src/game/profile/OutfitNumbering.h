// SPDX-License-Identifier: MIT
#pragma once
// Saves keep outfits by number: the selected outfit and one owned marker per outfit. When the outfit
// list is reordered, a save written for the older list would give its player other outfits than the
// ones chosen, bought or won. Renumber() brings such a save to today's numbers once, at start.
//
//   list 1 (Ranger, Crimson, Royal, Knight, Guard, Shadow, Seraph), saves without a numbering mark
//   list 2 (Ranger, Crimson, Royal, Guard, Shadow, Seraph, Knight), today's

namespace OutfitNumbering {

/// The list today's outfit numbers follow; a save marked with it under SaveKeys::kOutfitNumbering is
/// never renumbered again.
inline constexpr int kCurrent = 2;

/// Renumbers the selected outfit and the owned markers of a save of list 1 and marks the save with
/// kCurrent, all in one store transaction: a kill leaves the save as it was, and the next start
/// renumbers it. A save without outfits is only marked. An entry that cannot be read is neither
/// renumbered nor deleted (one log line); only an owned marker that must move onto it replaces it,
/// once the store has kept its text aside. A save whose mark cannot be read is left alone. Call
/// before anything reads an outfit; main loop.
void Renumber();

}  // namespace OutfitNumbering
