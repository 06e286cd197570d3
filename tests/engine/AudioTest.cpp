// SPDX-License-Identifier: MIT
// Sound sources, the master volume and the mixer, headless (no device: the recording side).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundSynth.h"
#include "platform/audio.h"
#include "support/Harness.h"
#include "support/ScopedEnv.h"

namespace {

// Plays sounds through a whole engine and checks what the audio system leaves behind: its list of
// plays, the mixer's voice count and the peak of its last mix. The fixture turns on mixing without
// a device before its scene is loaded; its tests then play through a source component and step
// frames before they read the mixer. The other tests build their own engine for plain headless
// running, a missing driver or a device opened by a worker, or hand small recipes straight to the
// synthesizer.
const char* const kGameSounds[] = {"Hit", "Pickup", "Heal", "Bow", "Plant", "Win"};

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Without this call a headless engine mixes nothing, as HeadlessAudioTest shows, and the
        // peak and voice checks would read zero.
        audio().ListenWithoutDevice();
        // The pointer is borrowed from the scene's object, so don't count on it after a test loads
        // another scene.
        h.LoadScene([this] { source = GameObject::Create("speaker")->AddComponent<AudioSource>(); });
    }
    engine::AudioSystem& audio() { return *h.engine().GetSystem<engine::AudioSystem>(); }
    // This tells of the last mix, not of sounds just asked for, so step a frame between a play and
    // reading it.
    float FramePeak() { return audio().mixer().lastPeak(); }
    test::Harness h;
    AudioSource* source = nullptr;
};

TEST_F(AudioTest, EveryGameSoundExistsAndIsShort) {
    for (const char* name : kGameSounds) {
        AudioClip clip{name};
        EXPECT_TRUE(clip.exists()) << name;
        EXPECT_GT(clip.length(), 0.05f) << name;
        EXPECT_LT(clip.length(), 1.5f) << name;
    }
    // Clip names are case-sensitive, and an unknown one has length 0 instead of raising an error.
    EXPECT_FALSE(AudioClip{"hit"}.exists());
    EXPECT_EQ(AudioClip{"hit"}.length(), 0.0f);
}

// Distinct: no two sounds are close copies (their normalised correlation stays well below 1), and
// each is loud enough to hear.
TEST_F(AudioTest, TheGameSoundsAreAudibleAndDistinct) {
    // The deduced return type drops the reference, so each call hands back a copy of the samples.
    auto samples = [&](const char* n) { return audio().FindClip(n)->samples; };
    // Root of the mean square: samples 0.5 and -0.5 give sqrt(0.5 / 2) = 0.5. The sum is kept in
    // double so that adding thousands of small squares loses little precision.
    auto rms = [](const std::vector<float>& s) {
        double sum = 0;
        for (float v : s) sum += double(v) * v;
        return std::sqrt(sum / double(s.size()));
    };
    for (const char* a : kGameSounds) {
        EXPECT_GT(rms(samples(a)), 0.05) << a;
        for (const char* b : kGameSounds) {
            // Takes each pair once and skips a sound against itself: Bow meets Hit when a is Bow,
            // and the pair is skipped when a is Hit. The string_view makes this compare text; two
            // plain char pointers would compare addresses.
            if (std::string_view(a) >= b) continue;
            auto x = samples(a), y = samples(b);
            // The clips differ in length, so the product and both energies run over the shorter
            // one's samples only.
            size_t n = std::min(x.size(), y.size());
            double xy = 0, xx = 0, yy = 0;
            for (size_t i = 0; i < n; ++i) xy += double(x[i]) * y[i], xx += double(x[i]) * x[i], yy += double(y[i]) * y[i];
            // Dividing by both energies takes loudness out: if x is twice y, then xy = 2yy and xx
            // = 4yy, which gives 2 / 2 = 1. The absolute value makes an upside-down copy count as
            // a copy too.
            EXPECT_LT(std::fabs(xy) / std::sqrt(xx * yy), 0.5) << a << " and " << b;
        }
    }
}

TEST_F(AudioTest, AOneShotIsRecordedWithItsVolumeAndHeard) {
    source->volume = 0.5f;
    source->PlayOneShot("Heal", 0.75f);
    ASSERT_EQ(audio().played().size(), 1u);
    EXPECT_EQ(audio().played()[0].clip, "Heal");
    EXPECT_FLOAT_EQ(audio().played()[0].volumeScale, 0.75f);
    // The source's volume times the call's scale, 0.5 * 0.75, at full master volume. The record is
    // there at once, before a frame has run.
    EXPECT_FLOAT_EQ(audio().played()[0].volume, 0.375f);
    h.Step();
    EXPECT_GT(FramePeak(), 0.02f);
    // The extra 0.1 s is three frames of 1/30 s, so the voice has ended and a later mix, with
    // nothing in it, has reset the peak.
    h.StepSeconds(AudioClip{"Heal"}.length() + 0.1f);
    EXPECT_EQ(audio().mixer().activeVoices(), 0);
    EXPECT_EQ(FramePeak(), 0.0f);
}

TEST_F(AudioTest, TwoOneShotsInOneFrameBothPlayOverlapping) {
    source->PlayOneShot("Bow");
    // The clip overload must end up in the same place as the name overload above.
    source->PlayOneShot(AudioClip{"Hit"}, 0.75f);
    h.Step();
    EXPECT_EQ(audio().played().size(), 2u);
    EXPECT_EQ(audio().mixer().activeVoices(), 2);
    source->PlayOneShot("Bow");  // a third one does not cut the first
    h.Step();
    // Counting three needs the first two still sounding in the second frame, so cutting these
    // clips down to a frame or two would break this check.
    EXPECT_EQ(audio().mixer().activeVoices(), 3);
}

TEST_F(AudioTest, MasterVolumeZeroSilencesNewAndPlayingSounds) {
    source->PlayOneShot("Win");
    h.Step();
    ASSERT_GT(FramePeak(), 0.02f);
    // Win is already playing here, so silence in the next frame shows that the master volume acts
    // on running voices and not just when a sound starts.
    AudioListener::SetVolume(0);
    EXPECT_EQ(AudioListener::volume(), 0.0f);
    source->PlayOneShot("Hit");
    h.Step();
    EXPECT_EQ(FramePeak(), 0.0f);
    EXPECT_EQ(audio().mixer().activeVoices(), 2);  // still playing, unheard
    // The recorded volume has the master volume multiplied in, so a play made while muted is still
    // listed, with 0.
    EXPECT_EQ(audio().played().back().volume, 0.0f);
    AudioListener::SetVolume(1);
    h.Step();
    // Sound comes back without a new play: muting had left the voices running.
    EXPECT_GT(FramePeak(), 0.02f);
}

TEST_F(AudioTest, MasterVolumeIsClampedAndOutlivesASceneLoad) {
    AudioListener::SetVolume(3);
    EXPECT_EQ(AudioListener::volume(), 1.0f);
    // Zero differs from the full volume set just before, so a scene load that put the volume back
    // to full would show.
    AudioListener::SetVolume(0);
    h.LoadScene([] { GameObject::Create("another"); }, 1, "other");
    EXPECT_EQ(AudioListener::volume(), 0.0f);
}

TEST_F(AudioTest, SoundsWaitWhileTheApplicationIsPaused) {
    source->PlayOneShot("Win");
    // One frame before the pause gets the voice going, so the test covers a sound stopped midway.
    h.Step();
    h.engine().SetPaused(true);
    // Three seconds is twice the 1.5 s limit on clip lengths, so a voice that kept advancing
    // during the pause would be gone by now.
    h.StepSeconds(3);
    EXPECT_EQ(FramePeak(), 0.0f);
    EXPECT_EQ(audio().mixer().activeVoices(), 1);
    h.engine().SetPaused(false);
    h.Step();
    EXPECT_GT(FramePeak(), 0.02f);
}

TEST_F(AudioTest, UnknownClipsAndDisabledSourcesPlayNothingWithALogLine) {
    source->PlayOneShot("Missing");
    EXPECT_TRUE(h.LogContains("no sound clip \"Missing\""));
    source->SetEnabled(false);
    source->PlayOneShot("Hit");
    EXPECT_TRUE(h.LogContains("disabled: \"Hit\" not played"));
    // Both plays were turned down before being recorded, so played() lists neither.
    EXPECT_TRUE(audio().played().empty());
}

TEST_F(AudioTest, PlaysAreTraced) {
    source->PlayOneShot("Plant", 0.5f);
    h.Step();
    bool found = false;
    // The search text fixes the order of the trace fields and the way the number is written;
    // reordering or renaming them in the trace fails here.
    for (auto& l : h.TraceLines()) found |= l.find("\"event\":\"sound\",\"clip\":\"Plant\",\"volume\":0.5") != std::string::npos;
    EXPECT_TRUE(found);
}

// Headless there is nobody to hear: a play is recorded and traced, and nothing is synthesized or
// mixed for it; a clip's length comes from its recipe, the same as its samples give.
TEST(HeadlessAudioTest, PlaysAreRecordedWithNoSoundMadeForNobody) {
    // No ListenWithoutDevice here, unlike in the fixture: this is the plain headless case.
    test::Harness h;
    AudioSource* source = nullptr;
    h.LoadScene([&] { source = GameObject::Create("speaker")->AddComponent<AudioSource>(); });
    auto& audio = *h.engine().GetSystem<engine::AudioSystem>();
    source->PlayOneShot("Win");
    source->PlayOneShot("Hit", 0.5f);
    std::map<std::string, float> lengths;
    // Lengths are asked for before the synthesized count is checked, so the count also proves that
    // asking for a length makes no samples.
    for (const char* name : kGameSounds) lengths[name] = AudioClip{name}.length();
    h.Step(10);
    ASSERT_EQ(audio.played().size(), 2u);
    EXPECT_EQ(audio.played()[1].clip, "Hit");
    EXPECT_EQ(audio.mixer().activeVoices(), 0);
    EXPECT_EQ(audio.synthesizedClips(), 0);
    int traced = 0;
    // Each comparison adds 0 or 1, so this counts the matching lines.
    for (auto& l : h.TraceLines()) traced += l.find("\"event\":\"sound\"") != std::string::npos;
    EXPECT_EQ(traced, 2);
    // FindClip hands out real samples, so it has to wait until the count of zero has been checked.
    for (const char* name : kGameSounds) EXPECT_FLOAT_EQ(lengths[name], audio.FindClip(name)->length()) << name;
}

TEST(SoundSynthTest, ClipsAreTheSameOnEveryStartUpAndScaledToTheirPeak) {
    auto doc = DataNode::Parse(R"({"voices": [{"wave": "noise", "duration": 0.1, "lowpass": 3000},
                                              {"wave": "saw", "from": 200, "to": 400, "duration": 0.05, "start": 0.1}],
                                   "peak": 0.5})", "sounds.json");
    auto a = engine::SynthesizeClip(doc, "Test", 8000);
    auto b = engine::SynthesizeClip(doc, "Test", 8000);
    // Exact equality, noise voice included: the noise must repeat from run to run, so it can't be
    // drawn from a clock or a random device.
    EXPECT_EQ(a, b);
    // 0.1 s start plus 0.05 s duration is 0.15 s, and 0.15 * 8000 samples a second is 1200.
    EXPECT_EQ(a.size(), 1200u);  // the later voice ends at 0.15 s
    float peak = 0;
    // The largest swing may be a negative sample, hence the absolute value.
    for (float s : a) peak = std::max(peak, std::fabs(s));
    EXPECT_NEAR(peak, 0.5f, 1e-5f);
}

TEST(SoundSynthTest, BadVoicesAreRejectedNamingTheField) {
    struct Case {
        const char* doc;
        const char* message;
    };
    // Each recipe has one fault. In the last one the fields can be read and only the finished clip
    // turns out silent, so the message names the voices as a whole.
    const Case cases[] = {
        {R"({"voices": []})", "voices: expected at least one voice"},
        {R"({"voices": [{"wave": "pulse", "from": 100, "duration": 1}]})", "voices[0].wave"},
        {R"({"voices": [{"wave": "sine", "duration": 1}]})", "voices[0].from: missing"},
        {R"({"voices": [{"wave": "sine", "from": 5, "duration": 1}]})", "voices[0].from: must be in"},
        {R"({"voices": [{"wave": "sine", "from": 100, "duration": 1, "gain": 0}]})", "voices: the clip is silent"},
    };
    for (const Case& c : cases) {
        try {
            engine::SynthesizeClip(DataNode::Parse(c.doc, "sounds.json"), "x", 8000);
            // Reached only if nothing was thrown. An exception of another type passes the catch
            // below and fails the test through the framework.
            ADD_FAILURE() << "accepted: " << c.doc;
        } catch (const DataError& e) {
            // Only part of the message is matched, which leaves the file name and the exact range
            // in the text free to change.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

// A windowed engine with no usable audio driver goes on silently, saying so once.
// An engine as a window's, sound and all, without the window itself.
engine::EngineOptions WindowedOptions(const std::filesystem::path& dir) {
    // These options bring no audio system with them; each test adds its own, after it has set the
    // driver variable.
    engine::EngineOptions o;
    o.headless = false;
    o.dataDir = dir;
    o.logToStderr = false;
    return o;
}

TEST(AudioDeviceTest, WithoutADeviceTheGameGoesOnSilentlyWithOneLogLine) {
    // Set before the audio system is built, because the driver's name is looked up when the device
    // is opened.
    test::ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    auto dir = test::MakeTempDir("audio");
    {
        engine::Engine e(WindowedOptions(dir));
        auto* audio = e.AddSystem(std::make_unique<engine::AudioSystem>(e));
        // The device is tried on a worker, so the log line can be counted only after waiting for
        // it.
        audio->AwaitReady();
        EXPECT_FALSE(audio->hasDevice());
        int lines = 0;
        for (auto& l : e.recentLog()) lines += l.find("no audio device") != std::string::npos;
        EXPECT_EQ(lines, 1);
        audio->Play("Hit", 1, 1);
        for (int i = 0; i < 10; ++i) e.RunFrame();
        EXPECT_EQ(audio->played().size(), 1u);
        EXPECT_EQ(audio->mixer().activeVoices(), 0);
        EXPECT_EQ(audio->synthesizedClips(), 0) << "no sound is made for nobody";
    }
    // The block above has ended by now, so the engine that used the directory is gone before it is
    // deleted.
    std::filesystem::remove_all(dir);
}

// With a window, the clips and the device come from a worker: a sound asked for at once is
// recorded (silent if the worker is not done), and once ready every clip is the same as headless.
TEST(AudioDeviceTest, AWindowsSoundsAreMadeOffTheLoopAndMatchTheHeadlessOnes) {
    auto dir = test::MakeTempDir("audio");
    std::map<std::string, std::vector<float>> windowed;
    {
        // Declared before the engine and so destroyed after it: the variable holds for the
        // engine's whole life, worker included.
        test::ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
        engine::Engine e(WindowedOptions(dir));
        auto* audio = e.AddSystem(std::make_unique<engine::AudioSystem>(e));
        // Asked for before AwaitReady on purpose: the play must be recorded whether or not the
        // worker has finished.
        audio->Play("Bow", 1, 1);
        ASSERT_EQ(audio->played().size(), 1u);
        EXPECT_EQ(audio->played()[0].clip, "Bow");
        audio->AwaitReady();
        EXPECT_TRUE(audio->ready());
        EXPECT_TRUE(audio->hasDevice());
        // The samples are copied out because the comparison comes after this engine is destroyed.
        for (const std::string& name : audio->ClipNames()) windowed[name] = audio->FindClip(name)->samples;
        for (int i = 0; i < 3; ++i) e.RunFrame();
    }
    std::filesystem::remove_all(dir);
    test::Harness h;
    auto& headless = *h.engine().GetSystem<engine::AudioSystem>();
    // The loop below walks the windowed clips only, so a clip that just the headless engine has
    // would be caught here and nowhere else.
    ASSERT_EQ(windowed.size(), headless.ClipNames().size());
    for (auto& [name, samples] : windowed) {
        EXPECT_FALSE(samples.empty()) << name;
        EXPECT_EQ(samples, headless.FindClip(name)->samples) << name;
    }
}

}  // namespace
