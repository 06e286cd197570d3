// SPDX-License-Identifier: MIT
#include "game/content/PowerupContent.h"

#include "game/content/HudLayout.h"
#include "platform/data.h"

namespace {

// Upper bound shared by the healing factor and the damages; the ranges below have their own limit
// of 100.
constexpr float kMaxTuning = 1000;

PowerupTuningDef ReadTuning(const DataNode& n) {
    PowerupTuningDef t;
    t.healingFactor = n.FloatIn("healingFactor", 0, kMaxTuning);
    t.bombDamage = n.FloatIn("bombDamage", 0, kMaxTuning);
    t.bombRange = n.FloatIn("bombRange", 0, 100);
    t.icebowDamage = n.FloatIn("icebowDamage", 0, kMaxTuning);
    t.icebowRange = n.FloatIn("icebowRange", 0, 100);
    t.firebowDamage = n.FloatIn("firebowDamage", 0, kMaxTuning);
    t.firebowRange = n.FloatIn("firebowRange", 0, 100);
    t.freezRange = n.FloatIn("freezRange", 0, 100);
    t.exploreRange = n.FloatIn("exploreRange", 0, 100);
    return t;
}

EffectTimersDef ReadTimers(const DataNode& n) {
    EffectTimersDef t;
    // A timer that is left out keeps its default from EffectTimersDef, so an empty object gives 2,
    // 0.15 and 0.35 seconds. One that is present must still lie within 0 to 60.
    t.lifetime = n.Has("lifetime") ? n.FloatIn("lifetime", 0, 60) : t.lifetime;
    t.flash = n.Has("flash") ? n.FloatIn("flash", 0, 60) : t.flash;
    t.shockwave = n.Has("shockwave") ? n.FloatIn("shockwave", 0, 60) : t.shockwave;
    return t;
}

ShakeDef ReadShake(const DataNode& n) {
    ShakeDef s;
    s.amplitude = n.FloatIn("amplitude", 0, 2);
    s.seconds = n.FloatIn("seconds", 0, 2);
    return s;
}

BlastDef ReadBlast(const DataNode& n) {
    BlastDef b;
    // The timers are read from the blast's own object, so lifetime, flash and shockwave stand
    // beside particles and scale, not in an object of their own.
    b.timers = ReadTimers(n);
    // Without this member the amplitude stays 0 and the screen does not shake; with it, both
    // amplitude and seconds are read.
    if (n.Has("shake")) b.shake = ReadShake(n["shake"]);
    b.particles = n.String("particles");
    b.ring = n.String("ring", "");
    b.scale = n.Has("scale") ? n.FloatIn("scale", 0.1f, 20) : b.scale;
    b.flashColor = n["flashColor"].AsColor();
    b.waveColor = n["waveColor"].AsColor();
    return b;
}

}  // namespace

PowerupsDef LoadPowerups() {
    DataNode root = Content::Load("powerups.json");
    PowerupsDef p;
    p.tuning = ReadTuning(root["tuning"]);
    DataNode buttons = root["buttons"];
    // The count must match exactly before the loop indexes the node by the array's size. Entry i
    // belongs to power-up id i, which is not the store's order: ICEBOW is entry 2 here but row 0
    // in menu.json.
    if (buttons.Size() != p.buttons.size()) buttons.Fail("expected " + std::to_string(p.buttons.size()) + " buttons, one per power-up, has " + std::to_string(buttons.Size()));
    for (size_t i = 0; i < p.buttons.size(); ++i)
        p.buttons[i] = {buttons[i].String("name"), ReadSpriteName(buttons[i], "icon"), buttons[i]["color"].AsColor()};
    DataNode bar = root["bar"];
    p.buttonSize = bar.FloatIn("buttonSize", 40, 400);
    p.spacing = bar.FloatIn("spacing", 0, 400);
    p.bottom = bar.FloatIn("bottom", 0, 1500);
    DataNode effects = root["effects"];
    p.blood = ReadTimers(effects["blood"]);
    p.victory = ReadTimers(effects["victory"]);
    p.iceBurst = ReadTimers(effects["iceBurst"]);
    p.fireBurst = ReadTimers(effects["fireBurst"]);
    p.bombExplosion = ReadBlast(effects["bombExplosion"]);
    p.freezMineBlast = ReadBlast(effects["freezMineBlast"]);
    p.exploreMineBlast = ReadBlast(effects["exploreMineBlast"]);
    return p;
}
