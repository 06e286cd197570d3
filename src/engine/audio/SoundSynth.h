// SPDX-License-Identifier: MIT
#pragma once
// Sound clips made from numbers: each clip of sounds.json is a sum of voices, each a waveform with a
// frequency sweep, an envelope and optional filters.
//
//   "Bow": { "peak": 0.7, "voices": [
//       { "wave": "triangle", "from": 420, "to": 180, "start": 0, "duration": 0.18,
//         "attack": 0.004, "decay": 0.06, "release": 0.03, "gain": 1,
//         "vibrato": { "rate": 6, "depth": 0.3 }, "lowpass": 3000, "highpass": 200, "duty": 0.5 } ] }
//
// wave: sine, triangle, square, saw or noise. from/to: Hz, swept exponentially over the voice
// (to defaults to from). attack: seconds of linear rise; decay: time constant in seconds of an
// exponential fall after the attack (0: none); release: seconds of linear fade at the voice's end.
// vibrato depth in semitones. The clip is scaled so that its loudest sample is `peak` (default 0.8).

#include <memory>
#include <string>
#include <vector>

#include "platform/data.h"

namespace engine {

struct ClipRecipe;
struct ClipRecipeDeleter {
    void operator()(ClipRecipe* r) const;
};
using ClipRecipePtr = std::unique_ptr<ClipRecipe, ClipRecipeDeleter>;

/// Reads and checks a clip's parameters; a bad field is a DataError naming it.
ClipRecipePtr ReadClipRecipe(const DataNode& clip);
/// Mono samples in [-1, 1] at `sampleRate`. Deterministic: the same recipe gives the same samples.
std::vector<float> RenderClip(const ClipRecipe& recipe, const std::string& name, int sampleRate);
/// The length in samples RenderClip gives, without rendering.
size_t ClipFrames(const ClipRecipe& recipe, int sampleRate);
/// Both at once.
std::vector<float> SynthesizeClip(const DataNode& clip, const std::string& name, int sampleRate);

}  // namespace engine
