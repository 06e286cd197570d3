// SPDX-License-Identifier: MIT
// arrowguard-sounds: hear or inspect the game's synthesized sound clips.
//   arrowguard-sounds --wav DIR            writes every clip as DIR/<name>.wav (16-bit mono)
//   arrowguard-sounds --play [--gap S]     opens the game's window and plays every clip once
//                                          through the audio device, S seconds apart (default 1.5)
#include <chrono>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <thread>

#include "engine/Setup.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "platform/audio.h"

namespace {

constexpr const char* kUsage =
    "usage: arrowguard-sounds --wav DIR | --play [--gap SECONDS]\n";

// The type argument fixes the field width, and bytes go out lowest first whatever the host's byte
// order, as WAV requires: a 16-bit 0x1234 is written as 34 12.
template <class T>
void Put(std::ofstream& out, T v) {
    for (size_t i = 0; i < sizeof v; ++i) out.put(static_cast<char>((static_cast<std::uint64_t>(v) >> (8 * i)) & 0xff));
}

bool WriteWav(const std::filesystem::path& file, const engine::ClipSamples& clip) {
    std::ofstream out(file, std::ios::binary);
    auto bytes = static_cast<std::uint32_t>(clip.samples.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the fmt chunk and 8 for
    // the data header make 36. A clip of 1000 samples has 2000 data bytes, so this field is 2036.
    Put<std::uint32_t>(out, 36 + bytes);
    out.write("WAVEfmt ", 8);
    Put<std::uint32_t>(out, 16);
    Put<std::uint16_t>(out, 1);  // PCM
    Put<std::uint16_t>(out, 1);  // mono
    Put<std::uint32_t>(out, static_cast<std::uint32_t>(clip.sampleRate));
    // Bytes per second, at two bytes per mono sample: a rate of 44100 gives 88200.
    Put<std::uint32_t>(out, static_cast<std::uint32_t>(clip.sampleRate * 2));
    Put<std::uint16_t>(out, 2);
    Put<std::uint16_t>(out, 16);
    out.write("data", 4);
    Put<std::uint32_t>(out, bytes);
    // Full scale maps to 32767, and lround rounds halves away from zero: 0.5 becomes 16383.5, then
    // 16384. The cast to unsigned keeps the two's complement bits, so -1.0 is stored as 0x8001.
    for (float s : clip.samples) Put<std::uint16_t>(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(s * 32767.0f))));
    // Stream errors stick, so this one test also catches a file that failed to open.
    return static_cast<bool>(out);
}

engine::EngineOptions Options(bool headless) {
    engine::EngineOptions o;
    o.headless = headless;
    o.dataDir = std::filesystem::temp_directory_path() / "arrowguard-sounds";
    return o;
}

int WriteAll(const std::filesystem::path& dir) {
    engine::Engine engine(Options(true));
    engine::InstallSystems(engine);
    auto* audio = engine.GetSystem<engine::AudioSystem>();
    std::filesystem::create_directories(dir);
    for (const std::string& name : audio->ClipNames()) {
        auto file = dir / (name + ".wav");
        if (!WriteWav(file, *audio->FindClip(name))) {
            std::cerr << "arrowguard-sounds: cannot write " << file.string() << '\n';
            // Stops at the first failure; clips written earlier stay in the directory.
            return 1;
        }
        std::cout << file.string() << '\n';
    }
    return 0;
}

// Plays the clips from the frame loop, as the game does, so the device, the mixer and the
// window's pause handling are all the game's own.
int PlayAll(float gap) {
    engine::Engine engine(Options(false));
    engine::InstallSystems(engine);
    auto* audio = engine.GetSystem<engine::AudioSystem>();
    std::vector<std::string> names = audio->ClipNames();
    // Null until the scene step below assigns it through the reference capture, so the scene has
    // to load before the loop uses it.
    AudioSource* source = nullptr;
    SceneManager::RegisterScene(0, "sounds", [&] {
        return std::vector<SceneStep>{[&] { source = GameObject::Create("speaker")->AddComponent<AudioSource>(); }};
    });
    engine.LoadSceneImmediately(0);
    using Clock = std::chrono::steady_clock;
    auto begin = Clock::now(), last = begin;
    size_t next = 0;
    // Leaves one full gap after the last clip starts: 10 clips at 1.5 s end at 15.5, with the last
    // one due at 14.0.
    float end = gap * static_cast<float>(names.size()) + 0.5f;
    while (!engine.quitRequested() && engine.time() < end) {
        engine.RunFrame();
        // Clip n is due at gap * n + 0.5 in engine time, so 0.5, 2.0, 3.5 by default, and at most
        // one starts per frame.
        if (next < names.size() && engine.time() >= gap * static_cast<float>(next) + 0.5f) {
            std::cout << "t=" << std::chrono::duration<float>(Clock::now() - begin).count() << "s " << names[next] << '\n';
            source->PlayOneShot(names[next++]);
        }
        // Counts from the previous frame's start, so a frame with 5 ms of work sleeps about 11 ms
        // and an overlong one doesn't sleep.
        std::this_thread::sleep_until(last + std::chrono::milliseconds(16));
        auto now = Clock::now();
        // Passes on the measured duration rather than a fixed 16 ms, so a 40 ms frame reports
        // 0.04.
        engine.SetWallDeltaTime(std::chrono::duration<float>(now - last).count());
        last = now;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (args.size() == 2 && args[0] == "--wav") return WriteAll(args[1]);
        if (!args.empty() && args[0] == "--play") {
            if (args.size() == 1) return PlayAll(1.5f);
            // Text that isn't a number makes stof throw, which ends in the std::exception handler
            // with exit code 1.
            if (args.size() == 3 && args[1] == "--gap") return PlayAll(std::stof(args[2]));
        }
    } catch (const DataError& e) {
        std::cerr << "arrowguard-sounds: " << e.what() << '\n';
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "arrowguard-sounds: " << e.what() << '\n';
        return 1;
    }
    // Reached when no accepted argument form matched, such as --wav without a directory.
    std::cerr << kUsage;
    return 2;
}
