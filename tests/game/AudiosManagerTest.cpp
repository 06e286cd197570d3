// SPDX-License-Identifier: MIT
// Sound effects by name: the table's lookup rules, mute, overlapping one-shots and the table's data.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/audio/AudioSystem.h"
#include "game/profile/AudiosManager.h"
#include "game/profile/ProfileManager.h"
#include "game/scenes/ProfileObjects.h"
#include "support/Harness.h"

namespace {

namespace fs = std::filesystem;

// Plays sounds by name through AudiosManager and checks what the AudioSystem recorded: clip,
// volume, frame and number of plays. Log lines show whether a name was looked up and missed. Load
// has to run before AudiosManager::instance() is used, since it builds the scene that holds the
// services. The table's data is tested apart from the fixture, by starting an engine on a content
// directory with a broken table and comparing the error's text.
class AudiosManagerTest : public ::testing::Test {
protected:
    // A scene with the profile services; `table` replaces the shipped sound table when given.
    void Load(std::optional<std::vector<SoundGroup>> table = std::nullopt) {
        h.LoadScene(AddProfileServices);
        if (table) AudiosManager::instance()->musicClips = *table;
        // Cleared last, so that the counts in a test leave out whatever was played while the scene
        // loaded.
        audio().ClearPlayed();
    }
    engine::AudioSystem& audio() { return *h.engine().GetSystem<engine::AudioSystem>(); }
    // Returns a copy, so a result taken earlier does not change when more sounds play.
    std::vector<engine::PlayedSound> Played() { return {audio().played().begin(), audio().played().end()}; }
    int LogLines(const std::string& text) {
        int n = 0;
        // Counts matching lines, not matches: a line holding the text twice adds one.
        for (auto& line : h.engine().recentLog()) n += line.find(text) != std::string::npos;
        return n;
    }
    test::Harness h;
};

TEST_F(AudiosManagerTest, EveryNameTheGamePlaysIsInTheShippedTable) {
    Load();
    AudiosManager& sounds = *AudiosManager::instance();
    for (const char* name : {"Hit", "Pickup", "Heal", "Bow", "Plant", "Win"}) {
        size_t i = sounds.FindSound(name);
        // FindSound gives the table's length for an unknown name, so this check must stop the test
        // before the index is used.
        ASSERT_LT(i, sounds.musicClips.size()) << name;
        EXPECT_TRUE(sounds.musicClips[i].audioClip.exists()) << name;
        sounds.PlayingSound(name);
    }
    EXPECT_EQ(Played().size(), 6u);
    EXPECT_EQ(sounds.musicClips[sounds.FindSound("Pickup")].volume, 0.75f);  // left at the default
}

TEST_F(AudiosManagerTest, TheFirstOfTwoSameNamedEntriesWinsAndNamesAreCaseSensitive) {
    // The first "Hit" points at the clip "Win", so the recorded clip tells which of the two
    // entries was chosen. "Bow" gives no volume and takes the default.
    Load(std::vector<SoundGroup>{
        {"Hit", AudioClip{"Win"}, 0.3f}, {"Hit", AudioClip{"Hit"}, 0.9f}, {"Bow", AudioClip{"Bow"}}});
    AudiosManager& sounds = *AudiosManager::instance();
    EXPECT_EQ(sounds.FindSound("Hit"), 0u);
    sounds.PlayingSound("Hit");
    ASSERT_EQ(Played().size(), 1u);
    EXPECT_EQ(Played()[0].clip, "Win");
    EXPECT_EQ(Played()[0].volumeScale, 0.3f);

    EXPECT_EQ(sounds.FindSound("hit"), 3u);  // the table's length: no such entry
    sounds.PlayingSound("hit");
    sounds.PlayingSound("BOW");
    // Neither miss adds a play; each leaves one log line instead.
    EXPECT_EQ(Played().size(), 1u);
    EXPECT_EQ(LogLines("no sound named \"hit\""), 1);
    EXPECT_EQ(LogLines("no sound named \"BOW\""), 1);

    sounds.PlayingSound("Bow");  // an entry left at its default volume
    EXPECT_EQ(Played().back().volumeScale, 0.75f);
}

TEST_F(AudiosManagerTest, TwoSoundsOfOneFrameBothPlayOverlapping) {
    audio().ListenWithoutDevice();
    Load();
    AudiosManager::instance()->PlayingSound("Win");
    AudiosManager::instance()->PlayingSound("Pickup");
    auto played = Played();
    ASSERT_EQ(played.size(), 2u);
    // No Step runs between the two calls, so both carry the same frame number.
    EXPECT_EQ(played[0].frame, played[1].frame);
    EXPECT_EQ(audio().mixer().activeVoices(), 2);
    h.Step();
    EXPECT_EQ(audio().mixer().activeVoices(), 2);  // the shorter one has not cut the longer
}

TEST_F(AudiosManagerTest, TheMuteFlagIsCopiedOnceWhenTheComponentIsCreated) {
    Load();
    ProfileManager::instance()->SetMute(true);
    AudiosManager::instance()->PlayingSound("Win");  // created unmuted: plays, but the listener is silent
    ASSERT_EQ(Played().size(), 1u);
    // A play under a silent listener is still recorded, with volume 0; only the component's own
    // flag keeps a sound out of the record.
    EXPECT_EQ(Played()[0].volume, 0.0f);

    SceneManager::RegisterScene(1, "again", [] { return std::vector<SceneStep>{AddProfileServices}; });
    SceneManager::LoadScene("again");
    // The new scene's AudiosManager is read only after this step; being created while the profile
    // is muted, it starts with the flag set.
    h.Step();
    ASSERT_TRUE(AudiosManager::instance()->mute);
    for (const char* name : {"Hit", "Pickup", "Heal", "Bow", "Plant", "Win", "missing"})
        AudiosManager::instance()->PlayingSound(name);
    // The one play is "Win" from before the scene change; the record was not cleared in between.
    EXPECT_EQ(Played().size(), 1u);
    EXPECT_EQ(LogLines("no sound named"), 0);  // muted: nothing is even looked up
}

// ---- The table's data

void WriteContent(const fs::path& dir, const std::string& table) {
    fs::copy(fs::path(ARROWGUARD_CONTENT_DIR), dir, fs::copy_options::recursive);
    std::ifstream in(dir / "sounds.json");
    std::string text((std::istreambuf_iterator<char>(in)), {});
    in.close();
    auto at = text.find("\"table\"");
    // A failed ASSERT returns from this helper only, not from the test that called it.
    ASSERT_NE(at, std::string::npos);
    // Everything from the "table" key to the end of the file is replaced, so the closing brace has
    // to be added again.
    text = text.substr(0, at) + "\"table\": " + table + "\n}\n";
    std::ofstream(dir / "sounds.json") << text;
}

TEST(SoundTableTest, ABadEntryIsADataErrorNamingTheField) {
    const std::pair<const char*, const char*> cases[] = {
        {R"([{ "soundName": "Hit", "audioClip": "Thud" }])",
         "sounds.json: table[0].audioClip: no clip \"Thud\""},
        {R"([{ "soundName": "Hit", "audioClip": "Hit", "volume": 1.5 }])",
         "sounds.json: table[0].volume: must be in 0..1"},
        {R"([{ "audioClip": "Hit" }])", "sounds.json: table[0].soundName: missing"},
        {R"({ "Hit": "Hit" })", "sounds.json: table: expected an array"},
    };
    for (auto [table, message] : cases) {
        auto dir = test::MakeTempDir("content");
        fs::remove(dir);
        WriteContent(dir, table);
        engine::EngineOptions options;
        options.dataDir = dir / "save";
        options.contentDir = dir;
        options.logToStderr = false;
        // Each case gets its own engine, built on the altered content before LoadSoundTable, which
        // takes no path, is called.
        engine::Engine e(options);
        std::string error;
        try {
            LoadSoundTable();
        } catch (const DataError& ex) {
            error = ex.what();
        }
        // Matches the message as a prefix, so further detail may follow it. If nothing was thrown,
        // error is empty and the check fails.
        EXPECT_EQ(error.rfind(message, 0), 0u) << error;
        fs::remove_all(dir);
    }
}

}  // namespace
