// SPDX-License-Identifier: MIT
#include "game/scenes/ShowcaseScene.h"

#include <string>

#include "platform/render.h"
#include "platform/ui.h"

namespace {

// Replays its burst effect every `period` seconds, so a still frame shows it.
class EffectLoop final : public Component {
public:
    float period = 1.0f;

protected:
    // Does nothing without a ParticleSystem on the same object. The next start counts from the
    // current time, not from the missed deadline, so a slow frame delays later bursts instead of
    // bunching them: with period 0.9, a play at 2.0 s sets the next for 2.9 s.
    void Update() override {
        if (auto* ps = gameObject()->GetComponent<ParticleSystem>(); ps && Time::time() >= next_) {
            ps->Play();
            next_ = Time::time() + period;
        }
    }

private:
    // Zero lets the first update play the effect without waiting a period.
    float next_ = 0.0f;
};

constexpr float kHalfWidth = 9.0f;    // the arena spans x in [-9, 9]
constexpr float kHalfDepth = 15.0f;   // and z in [-15, 15]
// Divides both arena sides evenly: 18 / 2 gives 9 columns and 30 / 2 gives 15 rows. A size that
// doesn't would leave the floor's edge short or overhanging.
constexpr float kTile = 2.0f;

// Takes 0xRRGGBB and scales each byte to 0..1: 0x5fb4ff gives 95/255, 180/255 and 255/255, about
// 0.37, 0.71 and 1.
Color Hex(unsigned rgb, float a = 1.0f) {
    return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
            static_cast<float>(rgb & 0xff) / 255.0f, a};
}

// Yaw is in degrees about the vertical axis. The object is returned so that callers can add
// children or change parts.
GameObject* Place(const char* model, Vector3 position, float yaw = 0.0f) {
    GameObject* o = BuildModel(model);
    o->transform()->SetPositionAndRotation(position, Math::Euler(0.0f, yaw, 0.0f));
    return o;
}

void BuildLook() {
    RenderSettings::SetSky(Hex(0x5fb4ff), Hex(0xd8f0ff));
    RenderSettings::SetAmbient(Hex(0xbcc6dc));
    RenderSettings::SetFog(45.0f, 95.0f);
    auto* sun = GameObject::Create("Sun");
    sun->transform()->SetRotation(Math::Euler(55.0f, 40.0f, 0.0f));
    auto* light = sun->AddComponent<Light>();
    light->color = Hex(0xfff4e0);
    light->intensity = 0.62f;

    auto* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    // From height 22 at a pitch of 50 degrees, the middle of the view meets the ground 22 / tan
    // 50, about 18.5 units ahead, near z = 0.5 and so close to the arena's centre. Change height,
    // z and pitch together.
    cam->transform()->SetPositionAndRotation({0.0f, 22.0f, -18.0f}, Math::Euler(50.0f, 0.0f, 0.0f));
    cam->AddComponent<Camera>()->fieldOfView = 55.0f;
}

// Checkered tiles for the floor: boxes side by side, so no two faces share a plane.
void BuildFloor() {
    auto* floor = GameObject::Create("Floor");
    floor->tag = "Ground";
    // Tile centres start half a tile inside the edge: x runs from -8 to 8 and z from -14 to 14.
    for (float x = -kHalfWidth + 1.0f; x < kHalfWidth; x += kTile)
        for (float z = -kHalfDepth + 1.0f; z < kHalfDepth; z += kTile) {
            auto* tile = GameObject::Create("Tile", floor->transform());
            // With a thickness of 0.5, a centre at -0.25 puts the walking surface at y = 0, where
            // the props and characters stand.
            tile->transform()->SetLocalPosition({x, -0.25f, z});
            auto* r = tile->AddComponent<MeshRenderer>();
            r->mesh = Primitive::Box;
            r->meshSize = {kTile, 0.5f, kTile};
            // Column plus row, odd for dark. At x = -6, z = -14 the indices are 1.5 cut to 1 and
            // 0.5 cut to 0, so the sum is 1 and the tile is dark; its neighbour at x = -8 gives 0
            // and is light.
            bool dark = (static_cast<int>((x + kHalfWidth) / kTile) + static_cast<int>((z + kHalfDepth) / kTile)) % 2;
            r->SetMaterial({"Grass", dark ? Hex(0x8fd16c) : Hex(0x9bdb77)});
        }
    auto* skirt = GameObject::Create("Cliff", floor->transform());
    // A height of 4 around -2.5 puts the top at -0.5, level with the tiles' undersides, so the
    // block stays below the floor and shows as a rim 0.3 wide on each side.
    skirt->transform()->SetLocalPosition({0.0f, -2.5f, 0.0f});
    auto* r = skirt->AddComponent<MeshRenderer>();
    r->mesh = Primitive::Box;
    r->meshSize = {2.0f * kHalfWidth + 0.6f, 4.0f, 2.0f * kHalfDepth + 0.6f};
    r->SetMaterial({"Cliff", Hex(0xb98a5e)});
}

void BuildWalls() {
    // The pieces are spaced 2 apart like the tiles and stand 0.3 outside the floor's edge.
    for (float x = -kHalfWidth + 1.0f; x < kHalfWidth; x += 2.0f) {
        Place("wall", {x, 0.0f, kHalfDepth + 0.3f});
        Place("wall", {x, 0.0f, -kHalfDepth - 0.3f});
    }
    for (float z = -kHalfDepth + 1.0f; z < kHalfDepth; z += 2.0f) {
        // Turned a quarter so that the pieces run along z on the long sides.
        Place("wall", {kHalfWidth + 0.3f, 0.0f, z}, 90.0f);
        Place("wall", {-kHalfWidth - 0.3f, 0.0f, z}, 90.0f);
    }
    // The sign pairs give the four corners, where the two wall lines meet at (±9.3, ±15.3).
    for (float sx : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f}) Place("pillar", {sx * (kHalfWidth + 0.3f), 0.0f, sz * (kHalfDepth + 0.3f)});
    // Gives z = -12, -5.5, 1, 7.5 and 14; these values are exact in floating point, so the last
    // one passes the <= test. Deriving the yaw from z turns each tree in a row differently without
    // random numbers, which keeps the scene the same on every run.
    for (float z = -12.0f; z <= 14.0f; z += 6.5f) {
        Place("tree", {-kHalfWidth - 3.0f, -0.5f, z}, z * 10.0f);
        Place("tree", {kHalfWidth + 3.2f, -0.5f, z + 2.5f}, z * 7.0f);
    }
}

void BuildProps() {
    Place("block_crate", {-5.0f, 0.0f, 3.0f});
    Place("block_crate", {-3.0f, 0.0f, 3.0f});
    Place("block_stone", {4.0f, 0.0f, 5.0f});
    Place("block_hay", {6.0f, 0.0f, -1.0f});
    Place("block_metal", {-7.0f, 0.0f, -3.0f});
    Place("block_broken", {1.0f, 0.0f, 9.0f});
    Place("rock", {8.0f, 0.0f, 11.0f}, 30.0f);
    Place("bush", {-8.5f, 0.0f, 12.0f});
    Place("spawn_portal", {-6.0f, 0.0f, 12.5f});
    Place("spawn_portal", {6.0f, 0.0f, 12.5f});
    Place("coin", {2.0f, 0.0f, -4.0f}, 35.0f);
    Place("coin", {3.0f, 0.0f, -3.3f}, -25.0f);
    Place("health", {-2.5f, 0.0f, -4.5f});
    Place("bomb", {-1.5f, 0.0f, 4.5f});
    Place("mine_freeze", {3.5f, 0.0f, 1.0f});
    Place("mine_explosive", {-4.0f, 0.0f, -0.5f});
    GameObject* torch = Place("torch", {kHalfWidth - 0.8f, 0.0f, kHalfDepth - 0.8f});
    // A child of the torch, so the flame moves with it; the offset is in the torch's own space.
    auto* fire = GameObject::Create("Fire", torch->transform());
    fire->transform()->SetLocalPosition({0.0f, 1.2f, 0.0f});
    auto* ps = fire->AddComponent<ParticleSystem>();
    ps->SetEffect("fire");
    ps->scale = 0.45f;
}

void Effect(const char* effect, Vector3 at, float scale = 1.0f) {
    auto* go = GameObject::Create(std::string("Effect ") + effect);
    go->transform()->SetPosition(at);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->SetEffect(effect);
    ps->scale = scale;
    // The loop goes on the same object as the ParticleSystem because its Update looks for one
    // there.
    go->AddComponent<EffectLoop>()->period = 0.9f;
}

// Several positions repeat, by hand, those of things placed by other steps: healing at the archer,
// ice at the frozen zombie, blood at the zombie at x = 2.5, smoke at block_broken. Move both
// together.
void BuildEffects() {
    Effect("healing", {0.0f, 0.0f, -2.0f});
    Effect("explosion", {3.5f, 0.0f, 1.0f}, 0.8f);
    Effect("ice", {7.0f, 1.0f, 3.5f});
    Effect("lightning", {-1.0f, 0.0f, 8.0f});
    Effect("blood", {2.5f, 1.5f, 6.5f});
    Effect("victory", {-4.0f, 4.0f, -6.0f});
    Effect("smoke", {1.0f, 0.0f, 9.0f});
}

void BuildCharacters() {
    GameObject* archer = Place("archer", {0.0f, 0.0f, -2.0f}, 15.0f);
    // The path must exist in the archer model, as its result is used without a check.
    archer->transform()->Find("Body/Cape1")->gameObject()->SetActive(true);
    auto* arrow = Place("arrow", {0.4f, 1.2f, 0.5f}, 10.0f);
    arrow->transform()->SetLocalScale(Vector3(1.3f));
    const Vector3 zombies[] = {{-3.0f, 0, 7.0f}, {-1.0f, 0, 8.0f}, {2.5f, 0, 6.5f}, {4.5f, 0, 9.0f}, {-5.5f, 0, 9.5f}};
    // Yaw leans with x, so the two sides turn opposite ways: x = -3 gives 162 degrees, x = 4.5
    // gives 207.
    for (const Vector3& p : zombies) Place("zombie", p, 180.0f + p.x * 6.0f);
    GameObject* frozen = Place("zombie", {7.0f, 0.0f, 3.5f}, 200.0f);
    frozen->GetComponent<MeshRenderer>()->SetMaterial({"Frozen", Hex(0xa8e4ff), Hex(0x1c4a66)});
    Place("boss", {0.0f, 0.0f, 12.0f}, 180.0f);
}

// Anchor and pivot are fractions of the parent and of the rectangle itself, with y upwards. {0, 1}
// for both and a position of {40, -40} puts the top left corner 40 right of and 40 below the
// parent's.
RectTransform* Ui(const std::string& name, Transform* parent, Vector2 anchor, Vector2 pivot, Vector2 pos, Vector2 size) {
    auto* go = GameObject::Create(name, parent);
    auto* rt = go->AddComponent<RectTransform>();
    rt->Place(anchor, pivot, pos, size);
    return rt;
}

Image* AddImage(RectTransform* rt, const char* sprite, Color color) {
    auto* img = rt->gameObject()->AddComponent<Image>();
    img->sprite = sprite;
    img->color = color;
    return img;
}

Text* AddText(RectTransform* rt, const std::string& s, float size, Color color, TextAnchor align = TextAnchor::MiddleCenter) {
    auto* t = rt->gameObject()->AddComponent<Text>();
    t->text = s;
    t->fontSize = size;
    t->color = color;
    t->alignment = align;
    t->outlineColor = Hex(0x22304a, 0.85f);
    return t;
}

// Texts and fill amounts are fixed samples; nothing updates them here.
void BuildTopBar(Transform* canvas) {
    RectTransform* coins = Ui("Coins", canvas, {0, 1}, {0, 1}, {40, -40}, {300, 110});
    AddImage(coins, "pill", Hex(0x1f2a44, 0.55f));
    AddImage(Ui("CoinIcon", coins->transform(), {0, 0.5f}, {0, 0.5f}, {12, 0}, {86, 86}), "coin", Hex(0xffcc33));
    AddText(Ui("CoinsValue", coins->transform(), {0, 0.5f}, {0, 0.5f}, {112, 0}, {180, 100}), "1250", 60, Hex(0xffffff),
            TextAnchor::MiddleLeft);

    RectTransform* level = Ui("Level", canvas, {0.5f, 1}, {0.5f, 1}, {0, -185}, {760, 70});
    AddText(Ui("LevelInfo", level->transform(), {0, 0.5f}, {0.5f, 0.5f}, {-20, 0}, {100, 100}), "7", 64, Hex(0xffffff));
    AddText(Ui("NextInfo", level->transform(), {1, 0.5f}, {0.5f, 0.5f}, {20, 0}, {100, 100}), "8", 64, Hex(0xffffff));
    RectTransform* bar = Ui("ProgressBack", level->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 46});
    AddImage(bar, "pill", Hex(0x1f2a44, 0.6f));
    // The anchors are spread to the parent's corners below, which makes the size a difference from
    // the parent's: -12 on 600 x 46 gives 588 x 34, a 6-unit margin all round.
    RectTransform* fillRect = Ui("LevelProgress", bar->transform(), {0, 0}, {0.5f, 0.5f}, {0, 0}, {-12, -12});
    fillRect->anchorMax = {1, 1};
    Image* fill = AddImage(fillRect, "pill", Hex(0x7ee05a));
    fill->fillMethod = Image::FillMethod::Horizontal;
    fill->fillAmount = 0.62f;
    AddText(Ui("Wave", canvas, {0.5f, 1}, {0.5f, 1}, {0, -270}, {700, 90}), "WAVE 2 / 3", 56, Hex(0xffe066));

    RectTransform* pause = Ui("PauseButton", canvas, {1, 1}, {1, 1}, {-40, -40}, {110, 110});
    AddImage(pause, "circle", Hex(0x1f2a44, 0.55f));
    pause->gameObject()->AddComponent<Button>();
    AddImage(Ui("Icon", pause->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {56, 56}), "pause", Hex(0xffffff));
}

struct PowerupLook {
    const char* name;
    const char* icon;
    unsigned color;
    // Share of the ring that is filled, 0 to 1; the button can be pressed only from 1 up.
    float charge;
};

void BuildPowerups(Transform* canvas) {
    const PowerupLook looks[] = {{"Healing", "heart", 0xff5a6e, 1.0f},  {"Bomb", "bomb", 0x5a6070, 0.55f},
                                 {"IceArrows", "snowflake", 0x4cc3ff, 1.0f}, {"FireArrows", "flame", 0xff8a2a, 0.3f},
                                 {"FreezeMine", "mine", 0x3b8bff, 0.8f},  {"ExplosiveMine", "mine", 0xff4433, 1.0f}};
    RectTransform* row = Ui("Powerups", canvas, {0.5f, 0}, {0.5f, 0}, {0, 60}, {1000, 150});
    // The bound must match the number of entries in looks.
    for (int i = 0; i < 6; ++i) {
        const PowerupLook& p = looks[i];
        // Centres run from 83 to 916.5 in the 1000-wide row, leaving about 27 units between slots
        // of 140.
        RectTransform* slot = Ui(p.name, row->transform(), {0, 0.5f}, {0.5f, 0.5f}, {83.0f + 166.7f * i, 0}, {140, 140});
        AddImage(slot, "circle", Hex(0xffffff));
        auto* button = slot->gameObject()->AddComponent<Button>();
        button->SetInteractable(p.charge >= 1.0f);
        // Later children draw over earlier ones, so this order makes the ring: the coloured disc
        // of 124 is covered by a white one of 100, leaving a band 12 wide that the radial fill
        // sweeps, with the icon last.
        RectTransform* fillRect = Ui("Fill", slot->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {124, 124});
        Image* fill = AddImage(fillRect, "circle", Hex(p.color));
        fill->fillMethod = Image::FillMethod::Radial360;
        fill->fillAmount = p.charge;
        AddImage(Ui("Inner", slot->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}), "circle", Hex(0xffffff));
        AddImage(Ui("Icon", slot->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {70, 70}), p.icon, Hex(p.color));
    }
}

void BuildJoystickHint(Transform* canvas) {
    RectTransform* base = Ui("JoystickBase", canvas, {0.5f, 0}, {0.5f, 0.5f}, {-250, 420}, {260, 260});
    // The hint is only a picture, so neither ring nor knob may catch pointer input.
    AddImage(base, "ring", Hex(0xffffff, 0.55f))->raycastTarget = false;
    AddImage(Ui("Knob", base->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {50, 40}, {120, 120}), "circle", Hex(0xffffff, 0.8f))
        ->raycastTarget = false;
    RectTransform* start = Ui("StartButton", canvas, {0.5f, 0}, {0.5f, 0}, {180, 290}, {420, 130});
    AddImage(start, "rounded", Hex(0x37c15b));
    start->gameObject()->AddComponent<Button>();
    AddText(Ui("Label", start->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 120}), "START", 64, Hex(0xffffff));
}

void BuildHealthBar() {
    auto* go = GameObject::Create("HealthCanvas");
    go->transform()->SetPositionAndRotation({0.0f, 2.6f, -2.0f}, Math::Euler(45.0f, 0.0f, 0.0f));
    // Brings canvas units down to world size: 160 x 26 becomes 1.6 x 0.26 units, hung over the
    // archer's spot at z = -2.
    go->transform()->SetLocalScale(Vector3(0.01f));
    auto* canvas = go->AddComponent<Canvas>();
    canvas->renderMode = Canvas::RenderMode::WorldSpace;
    canvas->worldSize = {160, 26};
    RectTransform* back = Ui("Back", go->transform(), {0, 0}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    back->anchorMax = {1, 1};
    AddImage(back, "pill", Hex(0x1f2a44, 0.7f));
    // Stretched like its back, with 4 units of margin on each side; the fill then covers 75% of
    // that width.
    RectTransform* fillRect = Ui("HealthValue", back->transform(), {0, 0}, {0.5f, 0.5f}, {0, 0}, {-8, -8});
    fillRect->anchorMax = {1, 1};
    Image* fill = AddImage(fillRect, "pill", Hex(0xff4d5e));
    fill->fillMethod = Image::FillMethod::Horizontal;
    fill->fillAmount = 0.75f;
}

void BuildHud() {
    auto* go = GameObject::Create("Canvas");
    go->AddComponent<Canvas>();
    BuildTopBar(go->transform());
    BuildPowerups(go->transform());
    BuildJoystickHint(go->transform());
}

}  // namespace

// Returns the functions without running them. No step looks up an object made by another, so they
// are tied only by the matching coordinates.
std::vector<SceneStep> ShowcaseScene() {
    return {BuildLook, BuildFloor, BuildWalls, BuildProps, BuildCharacters, BuildEffects, BuildHealthBar, BuildHud};
}
