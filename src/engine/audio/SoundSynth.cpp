// SPDX-License-Identifier: MIT
#include "engine/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace engine {
namespace {

// Turns clip parameters into samples in two stages. Reading checks each voice's fields against
// their ranges and stores them in a recipe; rendering later adds the recipe's voices into one
// buffer and scales the sum to the recipe's peak. Each voice runs sample by sample through
// oscillator, low-pass, high-pass and envelope, in that order. Noise is seeded from the clip's
// name and the voice's position, so renaming a clip or reordering its voices changes how its noise
// sounds.
enum class Wave { Sine, Triangle, Square, Saw, Noise };

struct VoiceDef {
    Wave wave = Wave::Sine;
    float from = 440, to = 440;
    float start = 0, duration = 0.1f;
    float attack = 0.005f, decay = 0, release = 0.02f;
    float gain = 1;
    float vibratoRate = 0, vibratoDepth = 0;
    float lowpass = 0, highpass = 0;
    float duty = 0.5f;
};

Wave ReadWave(const DataNode& v) {
    std::string w = v.String("wave", "sine");
    if (w == "sine") return Wave::Sine;
    if (w == "triangle") return Wave::Triangle;
    if (w == "square") return Wave::Square;
    if (w == "saw") return Wave::Saw;
    if (w == "noise") return Wave::Noise;
    v["wave"].Fail("expected sine, triangle, square, saw or noise");
}

// Only duration, and from for a pitched wave, must be present; other fields keep the VoiceDef
// defaults. Noise has no pitch, so its from stays at 440 and is never read.
VoiceDef ReadVoice(const DataNode& v) {
    VoiceDef d;
    d.wave = ReadWave(v);
    if (d.wave != Wave::Noise) d.from = v.FloatIn("from", 20, 20000);
    d.to = v.Has("to") ? v.FloatIn("to", 20, 20000) : d.from;
    if (v.Has("start")) d.start = v.FloatIn("start", 0, 10);
    d.duration = v.FloatIn("duration", 0.001f, 10);
    if (v.Has("attack")) d.attack = v.FloatIn("attack", 0, 10);
    if (v.Has("decay")) d.decay = v.FloatIn("decay", 0, 10);
    if (v.Has("release")) d.release = v.FloatIn("release", 0, 10);
    if (v.Has("gain")) d.gain = v.FloatIn("gain", 0, 4);
    if (v.Has("vibrato")) {
        d.vibratoRate = v["vibrato"].FloatIn("rate", 0, 100);
        d.vibratoDepth = v["vibrato"].FloatIn("depth", 0, 12);
    }
    if (v.Has("lowpass")) d.lowpass = v.FloatIn("lowpass", 20, 20000);
    if (v.Has("highpass")) d.highpass = v.FloatIn("highpass", 20, 20000);
    if (v.Has("duty")) d.duty = v.FloatIn("duty", 0.05f, 0.95f);
    return d;
}

float Envelope(const VoiceDef& d, float t) {
    float e = d.attack > 0 ? std::min(1.0f, t / d.attack) : 1.0f;
    if (d.decay > 0 && t > d.attack) e *= std::exp(-(t - d.attack) / d.decay);
    float left = d.duration - t;
    if (d.release > 0 && left < d.release) e *= std::max(0.0f, left / d.release);
    return e;
}

// Phase counts whole cycles and only its fraction matters. Noise ignores phase and steps the
// caller's state instead, so each voice needs its own.
float Oscillator(Wave w, double phase, float duty, std::uint32_t& noise) {
    double p = phase - std::floor(phase);
    switch (w) {
        case Wave::Sine: return static_cast<float>(std::sin(2 * std::numbers::pi * p));
        case Wave::Triangle: return static_cast<float>(p < 0.5 ? 4 * p - 1 : 3 - 4 * p);
        case Wave::Square: return p < duty ? 1.0f : -1.0f;
        case Wave::Saw: return static_cast<float>(2 * p - 1);
        case Wave::Noise:
            noise ^= noise << 13;  // xorshift32: the same noise on every start-up
            noise ^= noise >> 17;
            noise ^= noise << 5;
            return static_cast<float>(noise) / 2147483648.0f - 1.0f;
    }
    return 0;
}

// One-pole filter coefficient for a cutoff frequency.
float PoleCoefficient(float cutoff, int rate) {
    return 1.0f - std::exp(-2.0f * std::numbers::pi_v<float> * cutoff / static_cast<float>(rate));
}

size_t FirstFrame(const VoiceDef& d, int rate) { return static_cast<size_t>(std::lround(d.start * static_cast<float>(rate))); }
size_t FrameCount(const VoiceDef& d, int rate) { return static_cast<size_t>(std::lround(d.duration * static_cast<float>(rate))); }

// Adds one voice into out, first growing it with zeros if the voice ends later than those before
// it.
void RenderVoice(const VoiceDef& d, int rate, std::uint32_t seed, std::vector<float>& out) {
    size_t first = FirstFrame(d, rate);
    size_t count = FrameCount(d, rate);
    if (out.size() < first + count) out.resize(first + count, 0.0f);
    double phase = 0;
    // Xorshift never leaves zero, so the lowest bit is set to keep the state nonzero.
    std::uint32_t noise = seed | 1u;
    float low = 0, highState = 0, lastIn = 0;
    // A coefficient of 1 makes the low-pass follow its input, which is how it is switched off.
    float lowK = d.lowpass > 0 ? PoleCoefficient(d.lowpass, rate) : 1.0f;
    float highK = d.highpass > 0 ? std::exp(-2.0f * std::numbers::pi_v<float> * d.highpass / static_cast<float>(rate)) : 0.0f;
    for (size_t i = 0; i < count; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(rate);
        // Equal times give equal pitch ratios: from 420 to 180 Hz the halfway point is about 275
        // Hz, not 300. Both ends must be above zero, which the 20 Hz minimum ensures.
        float f = d.from * std::pow(d.to / d.from, t / d.duration);
        // Depth is in semitones, so 12 swings the frequency between half and double.
        if (d.vibratoDepth > 0) f *= std::exp2(d.vibratoDepth / 12.0f * std::sin(2 * std::numbers::pi_v<float> * d.vibratoRate * t));
        // Summing the steps, rather than multiplying frequency by time, keeps the wave continuous
        // while the pitch moves.
        phase += f / static_cast<double>(rate);
        float s = Oscillator(d.wave, phase, d.duty, noise);
        low += lowK * (s - low);
        s = low;
        if (d.highpass > 0) {
            // Only changes of the input get in, and the state shrinks by highK each sample, so a
            // constant level dies away.
            highState = highK * (highState + s - lastIn);
            lastIn = s;
            s = highState;
        }
        out[first + i] += s * Envelope(d, t) * d.gain;
    }
}

std::uint32_t Seed(const std::string& name, size_t voice) {
    std::uint32_t h = 2166136261u;  // FNV-1a of the clip's name and the voice's position
    for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return (h ^ static_cast<std::uint32_t>(voice)) * 16777619u;
}

}  // namespace

struct ClipRecipe {
    std::vector<VoiceDef> voices;
    float peak = 0.8f;
};

// The recipe is a complete type only here; holders of a ClipRecipePtr elsewhere see just its
// declaration, so the delete has to live in this place.
void ClipRecipeDeleter::operator()(ClipRecipe* r) const { delete r; }

ClipRecipePtr ReadClipRecipe(const DataNode& clip) {
    ClipRecipePtr r(new ClipRecipe);
    std::vector<DataNode> voices = clip["voices"].Items();
    if (voices.empty()) clip["voices"].Fail("expected at least one voice");
    float gains = 0;
    for (const DataNode& v : voices) {
        r->voices.push_back(ReadVoice(v));
        gains += r->voices.back().gain;
    }
    // No gain can be negative, so the sum is zero only when all of them are.
    if (gains <= 0) clip["voices"].Fail("the clip is silent: every voice has gain 0");
    if (clip.Has("peak")) r->peak = clip.FloatIn("peak", 0.01f, 1.0f);
    return r;
}

std::vector<float> RenderClip(const ClipRecipe& recipe, const std::string& name, int sampleRate) {
    std::vector<float> out;
    for (size_t i = 0; i < recipe.voices.size(); ++i) RenderVoice(recipe.voices[i], sampleRate, Seed(name, i), out);
    float loudest = 0;
    for (float s : out) loudest = std::max(loudest, std::fabs(s));
    // An all-zero clip has no peak to scale to and would divide by zero.
    if (loudest > 0)
        for (float& s : out) s *= recipe.peak / loudest;
    return out;
}

// Uses the same rounding as RenderVoice, so the lengths agree: start 0.1 and duration 0.18 at
// 44100 give 4410 + 7938 = 12348.
size_t ClipFrames(const ClipRecipe& recipe, int sampleRate) {
    size_t frames = 0;
    for (const VoiceDef& v : recipe.voices) frames = std::max(frames, FirstFrame(v, sampleRate) + FrameCount(v, sampleRate));
    return frames;
}

std::vector<float> SynthesizeClip(const DataNode& clip, const std::string& name, int sampleRate) {
    return RenderClip(*ReadClipRecipe(clip), name, sampleRate);
}

}  // namespace engine
