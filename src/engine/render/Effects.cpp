// SPDX-License-Identifier: MIT
#include <map>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/render/ParticleState.h"
#include "engine/render/RenderContent.h"
#include "engine/render/RenderSystem.h"
#include "platform/data.h"
#include "platform/render.h"

namespace engine {
namespace {

// Bounds that keep an effect a few particles of sensible size for a few seconds: a size of 1e11 or
// -1e9 would fill the screen or turn inside out, a rate of millions stall the frame.
constexpr float kLongest = 60;     // seconds
constexpr float kLargest = 50;     // world units: sizes, radii, offsets
constexpr float kFastest = 100;    // world units a second, also gravity and drag
// Bounds the burst as a count and the rate as particles a second, each on its own.
constexpr int kMostParticles = 1000;

// Only a value present in the data is held to lo..hi; the fallback is returned as it is.
float Number(const DataNode& n, std::string_view key, float fallback, float lo, float hi) {
    return n.Has(key) ? n.FloatIn(key, lo, hi) : fallback;
}

// The test is negated so that NaN, which fails every comparison, is refused as well. The message
// cuts the bounds to whole numbers, so pass whole ones.
void InRange(const DataNode& n, float v, float lo, float hi) {
    if (!(v >= lo && v <= hi))
        n.Fail("must be in " + std::to_string(static_cast<int>(lo)) + ".." + std::to_string(static_cast<int>(hi)));
}

// One number, or [least, most].
Vector2 Range(const DataNode& n, std::string_view key, Vector2 fallback, float lo, float hi) {
    if (!n.Has(key)) return fallback;
    DataNode v = n[key];
    // A single number fills both ends: 2 becomes (2, 2), while [1, 3] stays a span.
    Vector2 r = v.IsNumber() ? Vector2(v.AsFloat()) : v.AsVector2();
    InRange(v, r.x, lo, hi);
    InRange(v, r.y, lo, hi);
    // Equal ends are allowed, which the single-number form needs.
    if (r.x > r.y) v.Fail("the least must not be above the most");
    return r;
}

// Limits each component, not the length: with most = 100, (100, 100, 100) passes although it is
// about 173 long.
Vector3 Vector(const DataNode& n, std::string_view key, Vector3 fallback, float most) {
    if (!n.Has(key)) return fallback;
    Vector3 v = n.Vec3(key);
    for (int i = 0; i < 3; ++i) InRange(n[key], v[i], -most, most);
    return v;
}

// A missing shape means sphere; an unknown one is an error, not a fallback. No return follows the
// last line, so this relies on Fail not returning.
EffectDef::Shape ParseShape(const DataNode& n) {
    const std::string s = n.String("shape", "sphere");
    if (s == "sphere") return EffectDef::Shape::Sphere;
    if (s == "cone") return EffectDef::Shape::Cone;
    if (s == "ring") return EffectDef::Shape::Ring;
    if (s == "point") return EffectDef::Shape::Point;
    n["shape"].Fail("\"" + s + "\" is not sphere, cone, ring or point");
}

// Where a fallback is read from d, the default is the one EffectDef declares; the others are given
// here. Neither burst nor rate is required, and both are 0 when absent.
EffectDef ParseEffect(const std::string& name, const DataNode& n) {
    EffectDef d;
    d.name = name;
    d.loop = n.Bool("loop", false);
    d.duration = Number(n, "duration", 1.0f, 0, kLongest);
    d.burst = n.Has("burst") ? n.IntIn("burst", 0, kMostParticles) : 0;
    d.rate = Number(n, "rate", 0.0f, 0, kMostParticles);
    d.lifetime = Range(n, "lifetime", d.lifetime, 0, kLongest);
    // Unlike lifetime and size, speed may be negative.
    d.speed = Range(n, "speed", d.speed, -kFastest, kFastest);
    d.size = Range(n, "size", d.size, 0, kLargest);
    d.endSize = Number(n, "endSize", d.endSize, 0, kLargest);
    d.gravity = Vector(n, "gravity", d.gravity, kFastest);
    d.drag = Number(n, "drag", d.drag, 0, kFastest);
    if (n.Has("startColor")) d.startColor = n["startColor"].AsColor();
    if (n.Has("endColor")) d.endColor = n["endColor"].AsColor();
    d.shape = ParseShape(n);
    d.spread = Number(n, "spread", d.spread, 0, 180);
    d.radius = Number(n, "radius", d.radius, 0, kLargest);
    d.offset = Vector(n, "offset", d.offset, kLargest);
    d.additive = n.Bool("additive", false);
    // Number accepts both ends of its range, so a written 0 gets this far and has to be refused
    // here. A missing duration is already 1 and never fails.
    if (d.duration <= 0.0f) n["duration"].Fail("expected a positive number");
    return d;
}

}  // namespace

// Each effect is stored under its key in the file, and the same key becomes its name.
void ReadEffects(RenderContent& content) {
    DataNode effects = Content::Load("effects.json")["effects"];
    for (const std::string& key : effects.Keys()) content.effects_.emplace(key, ParseEffect(key, effects[key]));
}

// The pointer leads into effects_, so it must not outlive this content. Null for an unknown name.
const EffectDef* RenderContent::FindEffect(std::string_view name) const {
    auto it = effects_.find(name);
    return it == effects_.end() ? nullptr : &it->second;
}

// Effects and models are read into a local object, so the caller receives the content only after
// both reads have returned.
RenderContent RenderContent::Load() {
    RenderContent content;
    ReadEffects(content);
    ReadModels(content);
    return content;
}

// Null means either that there is no RenderSystem or that the name is unknown; callers cannot tell
// which.
const EffectDef* FindEffect(std::string_view name) {
    auto* render = Engine::Find<RenderSystem>();
    return render ? render->content().FindEffect(name) : nullptr;
}

}  // namespace engine

// Also false while no RenderSystem exists, even for an effect that the data defines.
bool HasEffect(std::string_view effectName) { return engine::FindEffect(effectName) != nullptr; }
