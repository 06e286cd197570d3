// SPDX-License-Identifier: MIT
#include "game/bot/Autoplayer.h"

#include <algorithm>
#include <cmath>

#include "game/battle/GameController.h"
#include "game/bot/ScreenReader.h"
#include "game/enemies/Enemy.h"
#include "game/menu/MainMenu.h"
#include "game/powerups/PowerupController.h"
#include "game/player/PlayerController.h"
#include "platform/input.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace {

constexpr int kSettleFrames = 20;        // the build view's camera and interface coming in
constexpr float kRowSpacing = 6;         // between two walls of the zigzag
constexpr float kGap = 4;                // the opening at one end of each wall
constexpr int kMostRows = 40;            // walls of one plan: an arena is at most 200 long
constexpr int kMostRowSteps = 200;       // points of one wall: an arena is at most 200 wide
constexpr float kDanger = 9;             // zombies nearer than this push the archer away
constexpr float kClose = 5;              // with a zombie this near, drops wait
constexpr float kWallMargin = 3.5f;      // the arena's walls push back from this far
constexpr float kJoystickReach = 70;     // pixels from where the finger went down
constexpr float kPowerupReach = 7;       // bombs and mines only with a zombie this near
constexpr float kHealBelow = 0.6f;       // the health bar's fill under which healing is pressed
constexpr int kAnswerWait = 150;         // frames on the menu for the world-time answer
constexpr int kGlance = 15;              // frames on the menu once today's reward is taken

const char* const kPowerups[] = {"Bomb", "ExploreMine", "FreezMine", "IceBow", "FireBow"};

Vector3 Flat(Vector3 v) { return {v.x, 0, v.z}; }

Vector3 NormalOr0(Vector3 v) {
    float length = glm::length(v);
    return length > 1e-4f ? v / length : Vector3(0.0f);
}

Button* ShownButton(const std::string& name) {
    GameObject* o = GameObject::Find(name);
    if (!o) return nullptr;
    Button* b = o->GetComponent<Button>();
    return b && b->isActiveAndEnabled() && b->interactable() ? b : nullptr;
}

std::vector<Vector3> Positions(std::string_view tag) {
    std::vector<Vector3> out;
    for (GameObject* o : GameObject::FindGameObjectsWithTag(tag)) out.push_back(o->transform()->position());
    return out;
}


// The arena of the level on screen, from the battle's content.
const ArenaDef* ArenaOf(const GameController& gc) {
    const BattleContent* content = gc.sceneData().content;
    if (!content || gc.currentLevel() < 0 || gc.currentLevel() >= static_cast<int>(content->levels.size()))
        return nullptr;
    return content->FindArena(content->levels[static_cast<size_t>(gc.currentLevel())].arena);
}

}  // namespace

Autoplayer::Input Autoplayer::Decide() {
    if (!plan_.empty()) {
        Planned& p = plan_.front();
        std::optional<Vector2> pointer = p.pointer;
        const bool back = p.back;
        if (--p.frames <= 0) plan_.pop_front();
        held_ = pointer;
        return {pointer, back};
    }
    if (waitFrames_ > 0) {
        --waitFrames_;
        return {held_, false};
    }
    const std::string scene = SceneManager::ActiveSceneName();
    if (scene == "menu") {
        OnMenu();
    } else if (scene == "main") {
        if (GameController* gc = BattleOnScreen()) OnBattle(*gc);
    }
    return {held_, false};
}

// The battle's controller, looked up once a scene: a reload replaces it, and its handle reads empty.
GameController* Autoplayer::BattleOnScreen() {
    if (GameController* gc = battle_.Get()) return gc;
    GameObject* o = GameObject::FindWithTag("GameController");
    battle_ = o ? o->GetComponent<GameController>() : nullptr;
    return battle_.Get();
}

void Autoplayer::OnMenu() {
    if (campaign_) {
        GameObject* canvas = GameObject::Find("MenuCanvas");
        MainMenu* menu = canvas ? canvas->GetComponent<MainMenu>() : nullptr;
        if (menu != seenMenu_.Get()) {
            // Until a reward is taken, the menu gets a few seconds to hear which day it is.
            rewardTaken_ = rewardTaken_ || visit_.tookReward();
            seenMenu_ = menu;
            visit_ = bot::MenuVisit(rewardTaken_ ? kGlance : kAnswerWait);
        }
        Button* press = visit_.Next();
        if (!press) return;
        if (press->gameObject()->name == "PlayButton") waitFrames_ = 30;
        Click(bot::CentreOf(*press));
        return;
    }
    if (ClickButton("PlayButton")) {
        waitFrames_ = 30;  // the battle loads behind its bar
        return;
    }
    ClickButton("Close");  // a screen over the menu's own
}

void Autoplayer::OnBattle(GameController& gc) {
    const int scene = SceneManager::ActiveSceneIndex() * 100000 + static_cast<int>(gc.currentLevel());
    if (scene != sceneSeen_ || !seenController_.Get() || seenController_.Get() != &gc) {
        sceneSeen_ = scene;
        seenController_ = &gc;
        battleFrames_ = 0;
        built_ = false;
        archer_ = nullptr;
        blocks_.reset();
        drops_.clear();
        powerupButtons_.clear();
        zombiesSeen_ = {nullptr};  // looks the drops up at the first fight frame
        adAsked_ = false;
        winFrame_ = -1;
        ReleaseJoystick();
    }
    ++battleFrames_;
    Camera* camera = Camera::main();
    switch (gc.gameState()) {
        case GameState::CREATING:
            if (battleFrames_ < kSettleFrames || !camera) return;
            if (!built_) {
                built_ = true;
                PlanBuild(gc, *camera);
            }
            return;
        case GameState::WIN:
            ReleaseJoystick();
            if (winFrame_ < 0) winFrame_ = battleFrames_;
            if (!campaign_) {
                ClickButton("NextButton");
                return;
            }
            OnWon();
            return;
        case GameState::GAMEOVER:
            ReleaseJoystick();
            ClickButton("RetryButton");
            return;
        default: Fight(gc);
    }
}

// The coins pulled in by the win are counted before DOUBLE COINS, which pays them once more; the
// advertisement is watched to its end (the back key would close it unpaid); then back to the menu.
void Autoplayer::OnWon() {
    constexpr int kCoinsArrive = 60;
    if (bot::Showing("HouseAd")) return;
    if (!adAsked_) {
        if (battleFrames_ < winFrame_ + kCoinsArrive) return;
        adAsked_ = true;
        if (ClickButton("RewardButton")) return;
    }
    if (!ShownButton("NextButton")) return;
    plan_.push_back({std::nullopt, 1, true});
    waitFrames_ = 30;
}

// Walls across the build area from the zombies' side towards the archer's, each leaving a gap at
// the other end from the last, painted by dragging along each one, then START.
void Autoplayer::PlanBuild(GameController& gc, const Camera& camera) {
    const ArenaDef* arena = ArenaOf(gc);
    const GameController::Level& level = gc.Current();
    if (!arena || level.spawnPoints.empty() || !level.playerSpawnPoint) {
        ClickButton("StartButton");
        return;
    }
    float spawnZ = 0;
    for (Transform* t : level.spawnPoints) spawnZ += t->position().z;
    spawnZ /= static_cast<float>(level.spawnPoints.size());
    const float playerZ = level.playerSpawnPoint->position().z;
    const float toward = playerZ < spawnZ ? -1.0f : 1.0f;
    const float left = arena->buildAreaCenter.x - arena->buildAreaSize.x * 0.5f + 1;
    const float right = arena->buildAreaCenter.x + arena->buildAreaSize.x * 0.5f - 1;
    bool gapRight = true;
    // Rows are counted, not stepped by adding: whatever the arena, the plan ends.
    const float first = spawnZ + toward * FirstRowOffset(*arena, spawnZ, playerZ, toward);
    for (int row = 0; row < kMostRows; ++row) {
        const float z = first + toward * kRowSpacing * static_cast<float>(row);
        if ((playerZ - z) * toward <= 6) break;
        const float from = gapRight ? left : left + kGap;
        const float to = gapRight ? right - kGap : right;
        for (int step = 0; step < kMostRowSteps && from + static_cast<float>(step) <= to + 1e-3f; ++step) {
            Vector3 s = camera.WorldToScreenPoint({from + static_cast<float>(step), 0, z});
            plan_.push_back({Vector2(s.x, s.y), 1});
        }
        plan_.push_back({std::nullopt, 2});
        gapRight = !gapRight;
    }
    plan_.push_back({std::nullopt, 5});
    if (Button* start = ShownButton("StartButton")) {
        Vector2 at = start->gameObject()->GetComponent<RectTransform>()->screenRect().center();
        plan_.push_back({at, 1});
        plan_.push_back({std::nullopt, 1});
    }
}

// How far from the spawn line the first wall goes: the offset that leaves the fewest trees and rocks
// standing in a corridor, where zombies would squeeze past them and stick.
float Autoplayer::FirstRowOffset(const ArenaDef& arena, float spawnZ, float playerZ, float toward) {
    float best = 4;
    int bestInCorridors = 1 << 30;
    for (int step = 0; step < static_cast<int>(kRowSpacing); ++step) {
        const float offset = 3 + std::fmod(1.0f + static_cast<float>(step), kRowSpacing);  // 4 first
        int inCorridors = 0;
        for (const PropDef& prop : arena.props) {
            const float along = (prop.position.z - spawnZ) * toward;
            if (along < offset - 1.5f || (playerZ - prop.position.z) * toward < 0) continue;
            const float fromRow = std::fmod(along - offset, kRowSpacing);
            if (fromRow > 1.5f && fromRow < kRowSpacing - 1.5f) ++inCorridors;
        }
        if (inCorridors < bestInCorridors) {
            bestInCorridors = inCorridors;
            best = offset;
        }
    }
    return best;
}

// What the fight shows, looked up once a battle (the archer, the blocks, which never move) or when a
// zombie comes or goes (the drops, which only a death leaves); picked-up drops read empty.
void Autoplayer::Fight(GameController& gc) {
    if (!archer_.Get()) {
        GameObject* o = GameObject::FindWithTag("Player");
        archer_ = o ? o->GetComponent<PlayerController>() : nullptr;
    }
    PlayerController* player = archer_.Get();
    if (!player || !player->gameObject()->activeInHierarchy()) return ReleaseJoystick();
    if (!blocks_) blocks_ = Positions("Obstracle");
    std::vector<const Transform*> listed;
    listed.reserve(gc.enemys().size());
    for (const Ref<Transform>& t : gc.enemys()) listed.push_back(t.Get());
    if (listed != zombiesSeen_) {
        zombiesSeen_ = std::move(listed);
        drops_.clear();
        for (const char* tag : {"Coin", "Heal"})
            for (GameObject* o : GameObject::FindGameObjectsWithTag(tag)) drops_.emplace_back(o->transform());
    }
    const Vector3 archer = player->transform()->position();
    const std::vector<Vector3> zombies = LivingZombies(gc);
    if (UsePowerups(gc, *player, archer, zombies)) return;
    Steer(SteeringDirection(gc, archer, zombies));
}

// Zombies still standing: a dying one shows no health bar. Each zombie's Enemy is kept from the
// frame before while it is still that zombie's.
std::vector<Vector3> Autoplayer::LivingZombies(const GameController& gc) {
    const std::vector<Ref<Transform>>& listed = gc.enemys();
    enemies_.resize(listed.size());
    std::vector<Vector3> out;
    out.reserve(listed.size());
    for (size_t i = 0; i < listed.size(); ++i) {
        Transform* z = listed[i].Get();
        if (!z) continue;
        Enemy* e = enemies_[i].Get();
        if (!e || e->gameObject() != z->gameObject()) {
            e = z->gameObject()->GetComponent<Enemy>();
            enemies_[i] = e;
        }
        if (e && !e->died()) out.push_back(z->position());
    }
    return out;
}

// Bombs and mines with a zombie near; healing once the health bar runs low.
bool Autoplayer::UsePowerups(GameController& gc, const PlayerController& player, Vector3 archer,
                             const std::vector<Vector3>& zombies) {
    const float healthShown = player.healthValue() ? player.healthValue()->fillAmount : 1.0f;
    if (healthShown < kHealBelow && ShownPowerup(gc, "Healing")) {
        ReleaseJoystick();
        return ClickButton("Healing");
    }
    const bool near = std::any_of(zombies.begin(), zombies.end(),
                                  [&](Vector3 z) { return glm::distance(Flat(z), Flat(archer)) < kPowerupReach; });
    if (!near) return false;
    for (const char* name : kPowerups)
        if (ShownPowerup(gc, name)) {
            ReleaseJoystick();
            return ClickButton(name);
        }
    return false;
}

Vector3 Autoplayer::SteeringDirection(GameController& gc, Vector3 archer, const std::vector<Vector3>& zombies) const {
    Vector3 push(0.0f);
    float nearest = 1e9f;
    for (Vector3 z : zombies) {
        Vector3 away = Flat(archer - z);
        float d = glm::length(away);
        nearest = std::min(nearest, d);
        if (d < kDanger) push += NormalOr0(away) * (kDanger - d) / kDanger * 2.0f;
    }
    if (const ArenaDef* arena = ArenaOf(gc)) push = KeepOnField(*arena, archer, push);
    for (Vector3 block : *blocks_) {
        Vector3 away = Flat(archer - block);
        float d = glm::length(away);
        if (d < 2.2f) push += NormalOr0(away) * (2.2f - d);
    }
    if (nearest > kClose) push += DropPull(archer, nearest > kDanger ? HomePull(gc, archer) : Vector3(0.0f));
    return push;
}

// The edges of the field push back, and near one the archer never steps outward: where no wall
// stands, that step is a fall.
Vector3 Autoplayer::KeepOnField(const ArenaDef& arena, Vector3 archer, Vector3 push) {
    const Vector3 c = arena.buildAreaCenter;
    const float halfX = arena.buildAreaSize.x * 0.5f, halfZ = arena.buildAreaSize.y * 0.5f;
    auto wall = [](float toWall) { return toWall < kWallMargin ? (kWallMargin - toWall) / kWallMargin * 2.5f : 0.0f; };
    const float west = archer.x - (c.x - halfX), east = (c.x + halfX) - archer.x;
    const float south = archer.z - (c.z - halfZ), north = (c.z + halfZ) - archer.z;
    push.x += wall(west) - wall(east);
    push.z += wall(south) - wall(north);
    if (west < kWallMargin) push.x = std::max(push.x, 0.0f);
    if (east < kWallMargin) push.x = std::min(push.x, 0.0f);
    if (south < kWallMargin) push.z = std::max(push.z, 0.0f);
    if (north < kWallMargin) push.z = std::min(push.z, 0.0f);
    return push;
}

// Towards the nearest drop in reach, else `otherwise`.
Vector3 Autoplayer::DropPull(Vector3 archer, Vector3 otherwise) const {
    std::vector<Vector3> drops;
    for (const Ref<Transform>& d : drops_)
        if (const Transform* t = d.Get(); t && t->gameObject()->activeInHierarchy()) drops.push_back(t->position());
    const Vector3* best = nullptr;
    for (const Vector3& p : drops)
        if (!best || glm::distance(p, archer) < glm::distance(*best, archer)) best = &p;
    if (best && glm::distance(*best, archer) < 14) return NormalOr0(Flat(*best - archer)) * 1.2f;
    return otherwise;
}

// With nothing near, back to the open ground where the archer started, away from corners.
Vector3 Autoplayer::HomePull(const GameController& gc, Vector3 archer) {
    const Transform* spawn = gc.Current().playerSpawnPoint;
    if (!spawn) return Vector3(0.0f);
    Vector3 toHome = Flat(spawn->position() - archer);
    float d = glm::length(toHome);
    return d < 1.5f ? Vector3(0.0f) : NormalOr0(toHome) * std::min(1.0f, d / 6);
}

// The joystick maps the screen's right to the arena's +x and the screen's up to +z.
// Starts walking on a clear push and stops only on a faint one, so a push near the threshold does
// not make the archer stutter.
void Autoplayer::Steer(Vector3 direction) {
    const float strength = glm::length(direction);
    moving_ = moving_ ? strength > 0.1f : strength > 0.35f;
    if (!moving_) return ReleaseJoystick();
    const Vector2 base(Screen::width() * 0.5f, Screen::height() * 0.55f);
    if (!held_ || !anchor_) {
        anchor_ = base;
        held_ = base;
        return;
    }
    Vector2 d = glm::normalize(Vector2(direction.x, direction.z));
    held_ = *anchor_ + d * kJoystickReach;
}

// The battle's power-up buttons are its bar's own, named after their power-ups; shown is what the
// look-up by name gives, without walking every object of the scene each frame.
Button* Autoplayer::ShownPowerup(GameController& gc, const std::string& name) {
    Ref<Button>& kept = powerupButtons_[name];
    if (!kept.Get())
        if (const auto* bar = gc.gameObject()->GetComponent<PowerupController>())
            for (int id = 0; id < PowerupController::kCount; ++id)
                if (Button* b = bar->ButtonOf(id); b && b->gameObject()->name == name) kept = b;
    Button* b = kept.Get();
    if (!b) return ShownButton(name);
    return b->gameObject()->activeInHierarchy() && b->isActiveAndEnabled() && b->interactable() ? b : nullptr;
}

bool Autoplayer::ClickButton(const std::string& name) {
    Button* b = ShownButton(name);
    if (!b) return false;
    Click(b->gameObject()->GetComponent<RectTransform>()->screenRect().center());
    return true;
}

void Autoplayer::Click(Vector2 at) {
    ReleaseJoystick();
    plan_.push_back({std::nullopt, 1});
    plan_.push_back({at, 1});
    plan_.push_back({std::nullopt, 1});
}

void Autoplayer::ReleaseJoystick() {
    held_.reset();
    anchor_.reset();
}
