// SPDX-License-Identifier: MIT
#include "game/content/BattleContent.h"

#include <algorithm>
#include <cmath>
#include <locale>
#include <sstream>

#include "game/content/HudLayout.h"
#include "platform/animation.h"
#include "platform/data.h"
#include "platform/render.h"

namespace {

// A model name that models.json must hold.
std::string ReadModel(const DataNode& n, std::string_view key) {
    // Checked while reading, so the table behind HasModel must be filled before
    // BattleContent::Load runs.
    std::string model = n.String(key);
    if (!HasModel(model)) n[key].Fail("no model named \"" + model + "\"");
    return model;
}

// Limits far above what the game ships, so a runaway file fails at start instead of stalling a battle.
constexpr size_t kMostArenas = 64;
constexpr size_t kMostWallPieces = 500;
constexpr size_t kMostProps = 1000;
constexpr size_t kMostSpawnPoints = 32;
constexpr size_t kMostDecorKinds = 32;
constexpr size_t kMostLevels = 1000;
constexpr size_t kMostWaves = 50;
constexpr size_t kMostKinds = 64;  // enemies, blocks and a level's obstacle kinds
constexpr float kLargestFloor = 200;

constexpr float kHighest = 100;  // how far above or below the floor a point of the arena may lie

// A point of the arena: on its floor (centred on the origin), not far above or below it; so that
// nothing the game or the bot walks, builds or plans towards lies beyond reach.
Vector3 ReadPoint(const DataNode& n, std::string_view key, Vector2 floor) {
    // The floor is centred on the origin and its y is the extent along z: a 24 x 40 floor takes x
    // from -12 to 12 and z from -20 to 20, edges included.
    Vector3 p = n.Vec3(key);
    if (std::fabs(p.x) > floor.x / 2 || std::fabs(p.z) > floor.y / 2 || std::fabs(p.y) > kHighest) {
        std::ostringstream msg;
        // The classic locale keeps the decimal point and leaves out digit grouping, whatever the
        // global locale is.
        msg.imbue(std::locale::classic());
        msg << "[" << p.x << ", " << p.y << ", " << p.z << "] is outside the arena's floor of " << floor.x << " x "
            << floor.y << " around the centre";
        n[key].Fail(msg.str());
    }
    return p;
}

float ReadYaw(const DataNode& n) {
    // The yaw may be left out and is then 0; when given, it is held to one full turn either way.
    return n.Has("yaw") ? n.FloatIn("yaw", -360, 360) : 0.0f;
}

PoseDef ReadPose(const DataNode& n, Vector2 floor) {
    // Braced initialisers run left to right, so a bad position is reported before a bad yaw.
    return {ReadPoint(n, "position", floor), ReadYaw(n)};
}

Vector3 ReadOffset(const DataNode& n, std::string_view key, float most) {
    Vector3 v = n.Vec3(key);
    // The limit holds for each part on its own, not for the length. The message casts it to int,
    // so pass whole numbers: 10 reads as -10..10.
    if (std::fabs(v.x) > most || std::fabs(v.y) > most || std::fabs(v.z) > most)
        n[key].Fail("each part must lie within -" + std::to_string(static_cast<int>(most)) + ".." +
                    std::to_string(static_cast<int>(most)));
    return v;
}

// A size of the arena, above 0 and at most `most` in each direction.
Vector3 ReadSize(const DataNode& n, std::string_view key, Vector3 most) {
    Vector3 v = n.Vec3(key);
    // The test asks for what is valid and negates it, so a NaN, for which every comparison is
    // false, fails too.
    if (!(v.x > 0 && v.y > 0 && v.z > 0 && v.x <= most.x && v.y <= most.y && v.z <= most.z))
        n[key].Fail("each size must be above 0 and within the arena's floor");
    return v;
}

// The floor size comes first because every point and size read after it is measured against it.
// Walls, inner walls, props, spawn points and build area follow, and only the surroundings may be
// left out as a whole.
ArenaDef ReadArena(const DataNode& n) {
    ArenaDef a;
    a.name = n.String("name");
    DataNode floor = n["floor"];
    a.floorSize = floor["size"].AsVector2();
    if (a.floorSize.x < 4 || a.floorSize.y < 4) floor["size"].Fail("the floor must be at least 4 x 4");
    // The message spells out 200 itself, so a change to kLargestFloor has to be made there as
    // well.
    if (a.floorSize.x > kLargestFloor || a.floorSize.y > kLargestFloor)
        floor["size"].Fail("the floor must be at most 200 x 200");
    a.floorColor = floor["color"].AsColor();
    DataNode walls = n["walls"];
    for (const DataNode& side : walls["sides"].Items(4)) {
        std::string s = side.AsString();
        if (s != "north" && s != "south" && s != "east" && s != "west") side.Fail("expected north, south, east or west");
        a.wallSides.push_back(s);
    }
    a.wallHeight = walls.FloatIn("height", 0.5f, 10);
    a.wallThickness = walls.FloatIn("thickness", 0.2f, 5);
    a.wallColor = walls["color"].AsColor();
    const Vector2 floorSize = a.floorSize;
    // Vector3 is x, height, z, so the floor's y goes into the last place and the height gets its
    // own limit of 100.
    const Vector3 mostSize{floorSize.x, kHighest, floorSize.y};
    for (const DataNode& w : n["innerWalls"].Items(kMostWallPieces))
        a.innerWalls.push_back({ReadPoint(w, "center", floorSize), ReadSize(w, "size", mostSize), w["color"].AsColor()});
    for (const DataNode& p : n["props"].Items(kMostProps))
        a.props.push_back({ReadModel(p, "model"), ReadPoint(p, "position", floorSize), ReadYaw(p)});
    for (const DataNode& s : n["spawnPoints"].Items(kMostSpawnPoints)) a.spawnPoints.push_back(ReadPose(s, floorSize));
    // An empty list passes Items, so the need for at least one point has to be checked here.
    if (a.spawnPoints.empty()) n["spawnPoints"].Fail("an arena needs at least one spawn point");
    a.playerSpawn = ReadPose(n["playerSpawn"], floorSize);
    a.buildAreaCenter = ReadPoint(n["buildArea"], "center", floorSize);
    a.buildAreaSize = n["buildArea"]["size"].AsVector2();
    // Both ends are inclusive: on a 24 x 40 floor the build area may run from 2 x 2 to the full 24
    // x 40.
    if (!(a.buildAreaSize.x >= 2 && a.buildAreaSize.y >= 2 && a.buildAreaSize.x <= floorSize.x &&
          a.buildAreaSize.y <= floorSize.y))
        n["buildArea"]["size"].Fail("the build area must be at least 2 x 2 and within the arena's floor");
    a.cameraOffset = ReadOffset(n, "cameraOffset", 500);
    a.gridOffset = ReadOffset(n, "gridOffset", 10);
    // Without this member the defaults of SurroundingsDef stay, which scatter no decoration: no
    // models and a count of 0.
    if (n.Has("surroundings")) {
        DataNode s = n["surroundings"];
        a.surroundings.color = s["color"].AsColor();
        // The plane's top may not rise above height 0.
        a.surroundings.level = s.FloatIn("level", -50, 0);
        for (const DataNode& d : s["decor"].Items(kMostDecorKinds)) {
            // The list holds bare strings, not objects with a "model" member, so ReadModel, which
            // looks a key up, does not fit here.
            if (!HasModel(d.AsString())) d.Fail("no model named \"" + d.AsString() + "\"");
            a.surroundings.decor.push_back(d.AsString());
        }
        a.surroundings.count = s.IntIn("count", 0, 500);
    }
    return a;
}

// Takes the enemy and boss names as they stand; CrossCheck looks them up once the enemies are
// known. A missing boss becomes the empty string, which means none.
WaveDef ReadWave(const DataNode& n) {
    WaveDef w;
    w.name = n.String("name", "");
    w.enemy = n.String("enemy");
    w.count = n.IntIn("count", 0, 500);
    w.rate = n.FloatIn("rate", 0, 60);
    w.boss = n.String("boss", "");
    return w;
}

LevelDef ReadLevel(const DataNode& n) {
    LevelDef l;
    l.arena = n.String("arena");
    // "obstracles" and "timeBetwenWaves" are the very keys looked up in levels.json, so respelling
    // them here means respelling them in the file as well.
    for (const DataNode& k : n["obstracles"].Items(kMostKinds)) l.obstracles.push_back(k.AsString());
    // The fallback of 5 seconds repeats the default in LevelDef; keep the two equal.
    l.timeBetwenWaves = n.Has("timeBetwenWaves") ? n.FloatIn("timeBetwenWaves", 0, 120) : 5.0f;
    for (const DataNode& w : n["waves"].Items(kMostWaves)) l.waves.push_back(ReadWave(w));
    if (l.waves.empty()) n["waves"].Fail("a level needs at least one wave");
    return l;
}

MaterialDef ReadMaterial(const DataNode& n) {
    // Without "emissive" the glow is black, which adds nothing to the model's own colours.
    return {n["color"].AsColor(), n.Has("emissive") ? n["emissive"].AsColor() : Vector4(0, 0, 0, 1)};
}

// A name that must be in a table another content file fills (`known` asks the system that read it).
std::string ReadKnown(const DataNode& n, std::string_view key, bool (*known)(std::string_view),
                      std::string_view what) {
    // `what` only words the message, as in: no effect named "smok". The table that `known` asks
    // must be filled before this runs, or every name fails.
    std::string name = n.String(key);
    if (!known(name)) n[key].Fail("no " + std::string(what) + " named \"" + name + "\"");
    return name;
}

// Model, animators, clip and effects are checked on the spot, because their tables do not belong
// to this content. Of the members read directly here, only isBoss, invulnerability and scale may
// be left out.
EnemyDef ReadEnemy(const DataNode& n) {
    EnemyDef e;
    e.name = n.String("name");
    e.model = ReadModel(n, "model");
    e.isBoss = n.Bool("isBoss", false);
    e.invulnerability = n.Bool("invulnerability", false);
    e.health = n.FloatIn("health", 1, 100000);
    e.walkspeed = n.FloatIn("walkspeed", 0, 50);
    e.runspeed = n.FloatIn("runspeed", 0, 50);
    e.damage = n.FloatIn("damage", 0, 1000);
    e.chanseLimit = n.FloatIn("chanseLimit", 0, 1);
    e.jumpAttackDistance = n.FloatIn("jumpAttackDistance", 0.1f, 20);
    e.effectSpawnHeight = n.FloatIn("effectSpawnHeight", 0, 20);
    e.scale = n.Has("scale") ? n.FloatIn("scale", 0.1f, 10) : 1.0f;
    e.animator = ReadKnown(n, "animator", HasAnimatorController, "animation controller");
    e.zombieAlternative = ReadKnown(n, "zombieAlternative", HasAnimatorController, "animation controller");
    e.deathClip = ReadKnown(n, "deathClip", HasAnimationClip, "animation clip");
    e.defaultMaterial = ReadMaterial(n["defaultMaterial"]);
    e.freezedMaterial = ReadMaterial(n["freezedMaterial"]);
    // The keys inside "effects" are shorter than the fields they fill; "lightning", for one, goes
    // to ligthEffect.
    DataNode fx = n["effects"];
    e.bloodEffect = ReadKnown(fx, "blood", HasEffect, "effect");
    e.deathEffect = ReadKnown(fx, "death", HasEffect, "effect");
    e.fireEffect = ReadKnown(fx, "fire", HasEffect, "effect");
    e.ligthEffect = ReadKnown(fx, "lightning", HasEffect, "effect");
    e.hitEffect = ReadKnown(fx, "hit", HasEffect, "effect");
    return e;
}

BlockDef ReadBlock(const DataNode& n) {
    return {n.String("name"), ReadModel(n, "model"), ReadSpriteName(n, "icon"), n.FloatIn("health", 1, 100000)};
}

// T cannot be deduced from the arguments, so each call names it. Items keep the order of the file,
// and CrossCheck relies on that to match record i with node i.
template <class T, class F>
std::vector<T> ReadList(const DataNode& list, size_t most, F read) {
    std::vector<T> out;
    for (const DataNode& item : list.Items(most)) out.push_back(read(item));
    return out;
}

// Every name a level uses must exist, so a typo fails at start instead of in the fifth level.
void CrossCheck(const BattleContent& c, const DataNode& levels) {
    // Index 40 must exist, so 41 levels are the least; 40 of them would end at index 39.
    if (c.levels.size() < static_cast<size_t>(kMinimumLevels))
        levels.Fail("needs at least " + std::to_string(kMinimumLevels) + " levels, has " + std::to_string(c.levels.size()));
    for (size_t i = 0; i < c.levels.size(); ++i) {
        const LevelDef& l = c.levels[i];
        // The node is fetched beside the record so that a fault is reported at its place in the
        // file and not just by name.
        DataNode node = levels[i];
        if (!c.FindArena(l.arena)) node["arena"].Fail("no arena named \"" + l.arena + "\"");
        if (l.obstracles.size() < 3) node["obstracles"].Fail("a level offers at least 3 obstacle kinds");
        for (size_t k = 0; k < l.obstracles.size(); ++k) {
            if (!c.FindBlock(l.obstracles[k])) node["obstracles"][k].Fail("no block named \"" + l.obstracles[k] + "\"");
            // The count includes the entry itself, so a unique kind gives 1. With A, B, A the
            // first A already counts 2 and is the one reported.
            if (std::count(l.obstracles.begin(), l.obstracles.end(), l.obstracles[k]) > 1)
                node["obstracles"][k].Fail("kinds of a level must differ");
        }
        for (size_t w = 0; w < l.waves.size(); ++w) {
            if (!c.FindEnemy(l.waves[w].enemy)) node["waves"][w]["enemy"].Fail("no enemy named \"" + l.waves[w].enemy + "\"");
            // An empty boss name means the wave has none and must not be looked up. The enemy
            // above is looked up even when the wave's count is 0.
            if (!l.waves[w].boss.empty() && !c.FindEnemy(l.waves[w].boss))
                node["waves"][w]["boss"].Fail("no enemy named \"" + l.waves[w].boss + "\"");
        }
    }
}

}  // namespace

// The pointer leads into the vector, so it lasts only until the vector is changed or destroyed. If
// two entries share a name, the first one wins; the same holds for the two lookups below.
const ArenaDef* BattleContent::FindArena(const std::string& name) const {
    for (auto& a : arenas)
        if (a.name == name) return &a;
    return nullptr;
}

const EnemyDef* BattleContent::FindEnemy(const std::string& name) const {
    for (auto& e : enemies)
        if (e.name == name) return &e;
    return nullptr;
}

const BlockDef* BattleContent::FindBlock(const std::string& name) const {
    for (auto& b : blocks)
        if (b.name == name) return &b;
    return nullptr;
}

// Gives the position in file order, or -1 for an unknown name, so test the result before using it
// as an index.
int BattleContent::ArenaIndex(const std::string& name) const {
    for (size_t i = 0; i < arenas.size(); ++i)
        if (arenas[i].name == name) return static_cast<int>(i);
    return -1;
}

namespace {
FollowCameraDef ReadFollowCamera(const DataNode& n) {
    FollowCameraDef d;
    d.height = n.FloatIn("height", 0.5f, 60);
    // Distance may be negative, which puts the view on the other side of the archer, while the
    // height stays at 0.5 or more.
    d.distance = n.FloatIn("distance", -60, 60);
    d.smoothness = n.FloatIn("smoothness", 0.01f, 1);
    d.fieldOfView = n.FloatIn("fieldOfView", 10, 120);
    return d;
}
}  // namespace

// Every reader fails by throwing, so a caller gets either the complete content or none of it.
BattleContent BattleContent::Load() {
    BattleContent c;
    DataNode arenaFile = Content::Load("arenas.json");
    c.camera = ReadFollowCamera(arenaFile["followCamera"]);
    // The node is kept in a variable so that the check for an empty list can report its fault
    // there.
    DataNode arenas = arenaFile["arenas"];
    c.arenas = ReadList<ArenaDef>(arenas, kMostArenas, ReadArena);
    if (c.arenas.empty()) arenas.Fail("at least one arena is needed");
    // The effects and animations they name are checked against the tables the systems read.
    c.enemies = ReadList<EnemyDef>(Content::Load("enemies.json")["enemies"], kMostKinds, ReadEnemy);
    c.blocks = ReadList<BlockDef>(Content::Load("blocks.json")["blocks"], kMostKinds, ReadBlock);
    DataNode levels = Content::Load("levels.json")["levels"];
    c.levels = ReadList<LevelDef>(levels, kMostLevels, ReadLevel);
    // Must come after arenas, enemies, blocks and levels are all in, since it looks the names of
    // one up in the others. Run earlier, it would reject good names.
    CrossCheck(c, levels);
    // No level refers to outfits, arrow or powerups, so they can follow the cross-check.
    c.outfits = LoadOutfits();
    c.arrow = LoadArrow();
    c.powerups = LoadPowerups();
    return c;
}
