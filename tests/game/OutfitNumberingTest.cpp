// SPDX-License-Identifier: MIT
// Saves of the first outfit list (Ranger, Crimson, Royal, Knight, Guard, Shadow, Seraph) get the
// numbers of today's list (Ranger, Crimson, Royal, Guard, Shadow, Seraph, Knight) at start: the same
// outfits stay selected and owned, once, and whole under a kill.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "game/profile/GameSetup.h"
#include "game/profile/ProtectedPrefs.h"
#include "game/scenes/ProfileObjects.h"
#include "platform/prefs.h"
#include "support/FaultyVfs.h"
#include "support/Harness.h"
#include "support/Settings.h"

namespace {

namespace fs = std::filesystem;

// A save as the outfit entries read: key -> the deciphered text, "owned" for the owned marker,
// "raw:" and the stored text for an entry that does not decipher.
using Save = std::map<std::string, std::string>;

const char* const kSelected = "mob.ads.activity";
const char* const kNumbering = "outfitnumbering";

std::string Owned(int n) {
    return "mob.ads.activity" + std::to_string(n);
}

void Store(const Save& save) {
    for (const auto& [key, value] : save) {
        if (value.rfind("raw:", 0) == 0)
            Prefs().SetString(ProtectedPrefs::StoredName(key), value.substr(4), "test");
        else if (value == "owned")
            ProtectedPrefs::SetInt(key, ProtectedPrefs::OwnedMarker());
        else
            ProtectedPrefs::SetString(key, value);
    }
}

Save Stored() {
    std::vector<std::string> keys = {kSelected, kNumbering};
    for (int n = 0; n <= 7; ++n) keys.push_back(Owned(n));
    Save save;
    for (const std::string& key : keys) {
        auto stored = Prefs().GetString(ProtectedPrefs::StoredName(key));
        if (!stored) continue;
        auto text = ProtectedPrefs::Decipher(*stored);
        if (!text) save[key] = "raw:" + *stored;
        else save[key] = ProtectedPrefs::TryGetInt(key) == ProtectedPrefs::OwnedMarker() ? "owned" : *text;
    }
    return save;
}

void StartGame(test::Harness& h) {
    h.LoadScene([] { AddProfileServices(); });
}

struct SaveCase {
    const char* what;
    Save before;
    Save after;
    int selected;       // what the setup loads
    const char* log;    // a line the start must log, or null
};

const std::string kGarbage = "raw:written with other keys";

const SaveCase kCases[] = {
    {"a first run", {}, {{kNumbering, "2"}}, 0, nullptr},
    {"Ranger", {{Owned(0), "owned"}, {kSelected, "0"}}, {{Owned(0), "owned"}, {kSelected, "0"}, {kNumbering, "2"}}, 0, nullptr},
    {"Crimson", {{Owned(1), "owned"}, {kSelected, "1"}}, {{Owned(1), "owned"}, {kSelected, "1"}, {kNumbering, "2"}}, 1, nullptr},
    {"Royal", {{Owned(2), "owned"}, {kSelected, "2"}}, {{Owned(2), "owned"}, {kSelected, "2"}, {kNumbering, "2"}}, 2, nullptr},
    {"Knight", {{Owned(3), "owned"}, {kSelected, "3"}}, {{Owned(6), "owned"}, {kSelected, "6"}, {kNumbering, "2"}}, 6, nullptr},
    {"Guard", {{Owned(4), "owned"}, {kSelected, "4"}}, {{Owned(3), "owned"}, {kSelected, "3"}, {kNumbering, "2"}}, 3, nullptr},
    {"Shadow", {{Owned(5), "owned"}, {kSelected, "5"}}, {{Owned(4), "owned"}, {kSelected, "4"}, {kNumbering, "2"}}, 4, nullptr},
    {"Seraph, the old gift", {{Owned(6), "owned"}, {kSelected, "6"}},
     {{Owned(5), "owned"}, {kSelected, "5"}, {kNumbering, "2"}}, 5, nullptr},
    {"every outfit, the Knight on",
     {{Owned(0), "owned"}, {Owned(1), "owned"}, {Owned(2), "owned"}, {Owned(3), "owned"}, {Owned(4), "owned"},
      {Owned(5), "owned"}, {Owned(6), "owned"}, {kSelected, "3"}},
     {{Owned(0), "owned"}, {Owned(1), "owned"}, {Owned(2), "owned"}, {Owned(3), "owned"}, {Owned(4), "owned"},
      {Owned(5), "owned"}, {Owned(6), "owned"}, {kSelected, "6"}, {kNumbering, "2"}}, 6, nullptr},
    // Outfits not owned move too: a value other than the marker, and no entry at all.
    {"Knight and Seraph, Guard not bought", {{Owned(3), "owned"}, {Owned(4), "0"}, {Owned(6), "owned"}, {kSelected, "6"}},
     {{Owned(3), "0"}, {Owned(5), "owned"}, {Owned(6), "owned"}, {kSelected, "5"}, {kNumbering, "2"}}, 5, nullptr},
    {"a selected outfit only", {{kSelected, "4"}}, {{kSelected, "3"}, {kNumbering, "2"}}, 3, nullptr},
    {"numbers no list had", {{kSelected, "42"}, {Owned(7), "owned"}},
     {{kSelected, "42"}, {Owned(7), "owned"}, {kNumbering, "2"}}, 42, nullptr},
    {"already renumbered", {{Owned(6), "owned"}, {Owned(4), "owned"}, {kSelected, "6"}, {kNumbering, "2"}},
     {{Owned(6), "owned"}, {Owned(4), "owned"}, {kSelected, "6"}, {kNumbering, "2"}}, 6, nullptr},
    {"marked by a later list", {{Owned(3), "owned"}, {kSelected, "3"}, {kNumbering, "3"}},
     {{Owned(3), "owned"}, {kSelected, "3"}, {kNumbering, "3"}}, 3, nullptr},
    {"an unreadable owned marker", {{Owned(3), kGarbage}, {Owned(6), "owned"}, {kSelected, "6"}},
     {{Owned(3), kGarbage}, {Owned(5), "owned"}, {kSelected, "5"}, {kNumbering, "2"}}, 5,
     "save: the stored \"mob.ads.activity3\" cannot be read; it is kept as it is, not renumbered"},
    {"an owned marker that is not a number", {{Owned(5), "five"}, {Owned(4), "owned"}},
     {{Owned(5), "five"}, {Owned(3), "owned"}, {kNumbering, "2"}}, 0,
     "save: the stored \"mob.ads.activity5\" cannot be read; it is kept as it is, not renumbered"},
    {"an unreadable selected outfit", {{kSelected, kGarbage}, {Owned(3), "owned"}},
     {{kSelected, kGarbage}, {Owned(6), "owned"}, {kNumbering, "2"}}, 0,
     "save: the stored \"mob.ads.activity\" cannot be read; it is kept as it is, not renumbered"},
    // Which list the numbers follow is not known: renumbering a renumbered save would lose outfits.
    {"an unreadable mark", {{Owned(3), "owned"}, {kSelected, "3"}, {kNumbering, kGarbage}},
     {{Owned(3), "owned"}, {kSelected, "3"}, {kNumbering, kGarbage}}, 3,
     "save: the outfit numbering of this save cannot be read; its outfits are left as they are"},
};

TEST(OutfitNumberingTest, AStartGivesEverySaveTodaysNumbersForTheSameOutfits) {
    for (const SaveCase& c : kCases) {
        SCOPED_TRACE(c.what);
        test::Harness h;
        Store(c.before);
        StartGame(h);
        EXPECT_EQ(Stored(), c.after);
        EXPECT_EQ(GameSetup::instance()->CurrentSkin(), c.selected);
        if (c.log) {
            EXPECT_TRUE(h.LogContains(c.log));
        }
        EXPECT_FALSE(h.LogContains("kept aside"));
    }
}

// The Guard bought under the Knight's old number lands on an entry that cannot be read: the
// purchase wins, and the store keeps the unreadable text in its table of kept values first.
TEST(OutfitNumberingTest, AnOwnedOutfitMovingOntoAnUnreadableEntryKeepsThatEntryAside) {
    test::Harness h;
    Store({{Owned(3), kGarbage}, {Owned(4), "owned"}, {kSelected, "4"}});
    StartGame(h);
    EXPECT_EQ(Stored(), (Save{{Owned(3), "owned"}, {kSelected, "3"}, {kNumbering, "2"}}));
    EXPECT_TRUE(h.LogContains("save: the stored \"mob.ads.activity3\" cannot be read"));
    EXPECT_TRUE(h.LogContains("prefs: the stored \"mob.ads.activity3\" cannot be read; it is kept aside"));
}

// What the player chooses with today's numbers after the first start is never renumbered again.
TEST(OutfitNumberingTest, ASecondStartChangesNothing) {
    const fs::path dir = test::MakeTempDir("outfit-numbering");
    std::vector<std::pair<std::string, std::string>> entries;
    {
        test::Harness h({.dataDir = dir});
        Store({{Owned(3), "owned"}, {Owned(6), "owned"}, {kSelected, "6"}});
        StartGame(h);
        h.Step(2);
        ProtectedPrefs::SetInt(Owned(4), ProtectedPrefs::OwnedMarker());
        GameSetup::instance()->SetCurrentSkin(4);
        entries = Prefs().Entries();
    }
    test::Harness h({.dataDir = dir});
    StartGame(h);
    EXPECT_EQ(Prefs().Entries(), entries);
    EXPECT_EQ(GameSetup::instance()->CurrentSkin(), 4);
    EXPECT_EQ(Stored(), (Save{{Owned(4), "owned"}, {Owned(5), "owned"}, {Owned(6), "owned"}, {kSelected, "4"},
                              {kNumbering, "2"}}));
}

// The child stores a save of the first list, then starts the game, which is killed at write `k` of
// the store's file. Exits 0 when the start got through without reaching it. It makes no folder of
// its own: a killed child could not remove it.
[[noreturn]] void StartKilledAtWrite(const fs::path& settings, const fs::path& dir, const Save& save, int k) {
    test::FaultyVfs vfs;
    test::Harness h({.settingsFile = settings, .dataDir = dir, .traceToFile = false});
    Store(save);
    vfs.killAtWrite = vfs.writes + k;
    StartGame(h);
    _exit(0);
}

// Killed at any write of the renumbering, the next start still finds the save of the first list whole
// and renumbers it, or finds it renumbered whole.
TEST(OutfitNumberingTest, AKillAtAnyWriteOfTheRenumberingLosesNoOutfit) {
    const Save before = {{Owned(3), "owned"}, {Owned(4), "owned"}, {Owned(6), "owned"}, {kSelected, "6"}};
    const Save after = {{Owned(3), "owned"}, {Owned(5), "owned"}, {Owned(6), "owned"}, {kSelected, "5"},
                        {kNumbering, "2"}};
    const fs::path settings = test::OfflineSettings();
    int kills = 0;
    for (int k = 1;; ++k) {
        SCOPED_TRACE("killed at write " + std::to_string(k));
        ASSERT_LT(k, 100) << "the start never got through";
        const fs::path dir = test::MakeTempDir("outfit-numbering-kill");
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) StartKilledAtWrite(settings, dir, before, k);
        int status = 0;
        waitpid(child, &status, 0);
        const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        ASSERT_TRUE(killed || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << status;
        {
            test::Harness h({.dataDir = dir});
            StartGame(h);
            EXPECT_EQ(Stored(), after);
        }
        fs::remove_all(dir);
        if (!killed) break;
        ++kills;
    }
    EXPECT_GT(kills, 0);
}

}  // namespace
