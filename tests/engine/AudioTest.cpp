// Sound sources, the master volume and the mixer, headless (the recording device).
#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "platform/audio.h"
#include "support/Harness.h"

namespace {

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.LoadScene([this] { source = GameObject::Create("speaker")->AddComponent<AudioSource>(); });
    }
    engine::AudioSystem& audio() { return *h.engine().GetSystem<engine::AudioSystem>(); }
    test::Harness h;
    AudioSource* source = nullptr;
};

TEST_F(AudioTest, EveryGameSoundExistsAndIsShort) {
    for (const char* name : {"Hit", "Pickup", "Heal", "Bow", "Plant", "Win"}) {
        AudioClip clip{name};
        EXPECT_TRUE(clip.exists()) << name;
        EXPECT_GT(clip.length(), 0.05f) << name;
        EXPECT_LT(clip.length(), 1.5f) << name;
    }
}

}  // namespace
