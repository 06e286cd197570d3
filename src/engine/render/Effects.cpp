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

Vector2 Range(const DataNode& n, std::string_view key, Vector2 fallback) {
    if (!n.Has(key)) return fallback;
    DataNode v = n[key];
    if (v.IsNumber()) return Vector2(v.AsFloat());
    return v.AsVector2();
}

EffectDef::Shape ParseShape(const DataNode& n) {
    const std::string s = n.String("shape", "sphere");
    if (s == "sphere") return EffectDef::Shape::Sphere;
    if (s == "cone") return EffectDef::Shape::Cone;
    if (s == "ring") return EffectDef::Shape::Ring;
    if (s == "point") return EffectDef::Shape::Point;
    n["shape"].Fail("\"" + s + "\" is not sphere, cone, ring or point");
}

EffectDef ParseEffect(const std::string& name, const DataNode& n) {
    EffectDef d;
    d.name = name;
    d.loop = n.Bool("loop", false);
    d.duration = n.Float("duration", 1.0f);
    d.burst = n.Int("burst", 0);
    d.rate = n.Float("rate", 0.0f);
    d.lifetime = Range(n, "lifetime", d.lifetime);
    d.speed = Range(n, "speed", d.speed);
    d.size = Range(n, "size", d.size);
    d.endSize = n.Float("endSize", d.endSize);
    d.gravity = n.Vec3("gravity", d.gravity);
    d.drag = n.Float("drag", d.drag);
    if (n.Has("startColor")) d.startColor = n["startColor"].AsColor();
    if (n.Has("endColor")) d.endColor = n["endColor"].AsColor();
    d.shape = ParseShape(n);
    d.spread = n.Float("spread", d.spread);
    d.radius = n.Float("radius", d.radius);
    d.offset = n.Vec3("offset", d.offset);
    d.additive = n.Bool("additive", false);
    if (d.duration <= 0.0f) n["duration"].Fail("expected a positive number");
    return d;
}

}  // namespace

void ReadEffects(RenderContent& content) {
    DataNode effects = Content::Load("effects.json")["effects"];
    for (const std::string& key : effects.Keys()) content.effects_.emplace(key, ParseEffect(key, effects[key]));
}

const EffectDef* RenderContent::FindEffect(std::string_view name) const {
    auto it = effects_.find(name);
    return it == effects_.end() ? nullptr : &it->second;
}

RenderContent RenderContent::Load() {
    RenderContent content;
    ReadEffects(content);
    ReadModels(content);
    return content;
}

const EffectDef* FindEffect(std::string_view name) {
    auto* render = Engine::Find<RenderSystem>();
    return render ? render->content().FindEffect(name) : nullptr;
}

}  // namespace engine

bool HasEffect(std::string_view effectName) { return engine::FindEffect(effectName) != nullptr; }
