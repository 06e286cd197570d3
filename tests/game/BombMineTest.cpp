// SPDX-License-Identifier: MIT
// What the power-ups plant: the bomb's fuse and blast, the mines' trigger and blast, the values the
// bar hands them through the archer, and the blast effects that hide and remove themselves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/battle/GameController.h"
#include "game/content/PowerupContent.h"
#include "game/enemies/Enemy.h"
#include "game/player/Bow.h"
#include "game/player/PlayerController.h"
#include "game/powerups/Bomb.h"
#include "game/powerups/Mine.h"
#include "game/powerups/PowerupController.h"
#include "game/profile/ProtectedPrefs.h"
#include "game/scenes/PlayerTemplates.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "support/GameControllerProbe.h"
#include "support/Harness.h"
#include "support/RecordingHaptics.h"

namespace {

constexpr int kOpenLevel = 0;  // open floor ahead of the archer
constexpr float kBigHealth = 220;
using P = PowerupController;

class HazardTest : public ::testing::Test {
protected:
    test::Harness h{{.registerGameContent = true}};
    GameController* gc = nullptr;
    PlayerController* player = nullptr;
    PowerupController* bar = nullptr;

    void SetUp() override {
        ProtectedPrefs::SetInt("activityplay", kOpenLevel);
        h.LoadScene("main");
        gc = test::Harness::FindComponent<GameController>();
        player = test::Harness::FindComponent<PlayerController>();
        bar = test::Harness::FindComponent<PowerupController>();
        ASSERT_NE(bar, nullptr);
        h.Step(3);
        // The fight without waves: zombies come only when a test places them.
        gc->StartLevel();
        GameControllerProbe::SetWaveCountdown(*gc, 1000);
        // The archer holds its fire (its shooting clip stands still): only the hazards hurt zombies.
        player->anim()->SetEnabled(false);
        h.Step();
    }

    Vector3 Pos() const { return player->transform()->position(); }
    // A big zombie (220 health) as the controller spawns it, standing on the floor at `at`.
    Enemy* Spawn(Vector3 at, const char* kind = "zombieBig") {
        GameObject* o = Instantiate(Template{kind}, {at.x, 0, at.z}, Math::Identity());
        auto* e = o->GetComponent<Enemy>();
        e->Controller(gc);
        GameControllerProbe::AddEnemy(*gc, o->transform());
        return e;
    }
    static std::vector<GameObject*> Roots(std::string_view name) {
        std::vector<GameObject*> out;
        for (auto& o : engine::Engine::Current().objects())
            if (o->name == name && !o->destroyed() && !o->transform()->parent()) out.push_back(o.get());
        return out;
    }
    template <class T>
    static T* Planted(std::string_view name) {
        auto roots = Roots(name);
        return roots.size() == 1 ? roots[0]->GetComponent<T>() : nullptr;
    }
    // Walks the archer away from what it planted, so that zombies can be put there.
    void StepAside(Vector3 by = {0, 0, -6}) {
        player->transform()->SetPosition(Pos() + by);
        h.Step();
    }
};

// ---- What the bar plants

TEST_F(HazardTest, TheBarPlantsBombsAndMinesWithItsValuesAndTheArchersVibrationFlag) {
    player->SetVibration(true);
    struct Case {
        int id;
        float factor, range;  // factor of that power-up; range: bombRange, freezRange or exploreRange
        float wantDamage, wantRadius;
        int wantType;
    };
    const Case cases[] = {
        {P::BOMB, 1, 3, 100, 9, 0},  {P::BOMB, 1.5f, 3, 150, 9, 0},   {P::BOMB, 1, 2, 100, 4, 0},
        {P::FREEZ, 1, 3, 0, 3, 1},   {P::FREEZ, 1.5f, 3, 0, 4.5f, 1}, {P::EXPLORE, 1, 3, 0, 3, 0},
        {P::EXPLORE, 2, 2, 0, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "id " << c.id << " factor " << c.factor << " range " << c.range);
        for (int id : {P::BOMB, P::FREEZ, P::EXPLORE}) bar->SetFactor(id, c.factor);
        PowerupTuningDef tuning = bar->tuning();
        tuning.bombRange = tuning.freezRange = tuning.exploreRange = c.range;
        bar->SetTuning(tuning);
        bar->UsePowerup(c.id);
        if (c.id == P::BOMB) {
            Bomb* bomb = Planted<Bomb>(templates::kBomb);
            ASSERT_NE(bomb, nullptr);
            EXPECT_FLOAT_EQ(bomb->damage, c.wantDamage);
            EXPECT_FLOAT_EQ(bomb->radius, c.wantRadius);
            EXPECT_TRUE(bomb->vibration);
            Destroy(bomb->gameObject());
        } else {
            Mine* mine = Planted<Mine>(c.id == P::FREEZ ? templates::kFreezeMine : templates::kExplosiveMine);
            ASSERT_NE(mine, nullptr);
            EXPECT_FLOAT_EQ(mine->radius, c.wantRadius);
            EXPECT_EQ(mine->minetype, c.wantType);
            EXPECT_TRUE(mine->vibration);
            Destroy(mine->gameObject());
        }
        h.Step();
    }
}

// ---- The bomb

TEST_F(HazardTest, ABombGoesOffAtThreeSecondsAndHitsEveryZombieWithinItsRadiusOnce) {
    test::RecordingHaptics* haptics = test::InstallRecordingHaptics(h.engine());
    player->SetVibration(true);
    bar->SetFactor(P::BOMB, 1.5f);
    bar->UsePowerup(P::BOMB);
    const Vector3 at = Planted<Bomb>(templates::kBomb)->transform()->position();
    h.StepSeconds(2.9f);
    ASSERT_NE(Planted<Bomb>(templates::kBomb), nullptr);
    EXPECT_TRUE(Roots(templates::kBombExplosion).empty());
    // Placed just before the blast, so that they have no time to walk: the far one's body lies
    // wholly past 9 units, the near ones' within.
    Enemy* near = Spawn(at + Vector3(1.5f, 0, 1));
    Enemy* edge = Spawn(at + Vector3(0, 0, 8));
    Enemy* far = Spawn(at + Vector3(0, 0, 11));
    h.StepSeconds(0.15f);
    EXPECT_TRUE(Roots(templates::kBomb).empty());
    ASSERT_EQ(Roots(templates::kBombExplosion).size(), 1u);
    EXPECT_EQ(Roots(templates::kBombExplosion)[0]->transform()->position(), at);
    EXPECT_FLOAT_EQ(near->health(), kBigHealth - 150);
    EXPECT_FLOAT_EQ(edge->health(), kBigHealth - 150);
    EXPECT_FLOAT_EQ(far->health(), kBigHealth);
    EXPECT_FLOAT_EQ(player->health(), 100);  // the archer stood beside it
    EXPECT_EQ(haptics->played, std::vector<HapticType>{HapticType::MediumImpact});
}

TEST_F(HazardTest, ABombAloneGoesOffAndIsGoneAndABlastKillsAZombieOnce) {
    player->PlantBomb(100, 9);
    h.StepSeconds(2.95f);
    Enemy* weak = Spawn(Pos() + Vector3(0, 0, 3), "zombie");
    Ref<GameObject> weakObject = weak->gameObject();
    const int before = gc->currentEnemyCount();
    h.StepSeconds(0.1f);
    EXPECT_TRUE(Roots(templates::kBomb).empty());
    EXPECT_EQ(Roots(templates::kBombExplosion).size(), 1u);
    EXPECT_FALSE(weakObject);
    EXPECT_EQ(gc->currentEnemyCount(), before - 1);

    player->PlantBomb(100, 9);  // nobody near: it only shows its blast
    h.StepSeconds(3.05f);
    EXPECT_TRUE(Roots(templates::kBomb).empty());
    EXPECT_EQ(gc->currentEnemyCount(), before - 1);
    EXPECT_FLOAT_EQ(player->health(), 100);
}

TEST_F(HazardTest, TheBombsBlastFlashesMarksItsReachAndGoes) {
    const PowerupsDef content = LoadPowerups();
    Ref<GameObject> blast = Instantiate(Template{templates::kBombExplosion}, Pos(), Math::Identity());
    ASSERT_TRUE(blast);
    GameObject* flash = blast->transform()->Find("Flash")->gameObject();
    GameObject* wave = blast->transform()->Find("Shockwave")->gameObject();
    const float reach = content.tuning.bombRange * content.tuning.bombRange;
    EXPECT_FLOAT_EQ(wave->GetComponent<MeshRenderer>()->meshSize.x, 2 * reach);
    EXPECT_TRUE(blast->GetComponent<ParticleSystem>()->isPlaying());
    h.StepSeconds(content.bombExplosion.timers.flash + 0.05f);
    EXPECT_FALSE(flash->activeSelf());
    EXPECT_TRUE(wave->activeSelf());
    h.StepSeconds(content.bombExplosion.timers.shockwave - content.bombExplosion.timers.flash);
    EXPECT_FALSE(wave->activeSelf());
    EXPECT_TRUE(blast);
    h.StepSeconds(content.bombExplosion.timers.lifetime);
    EXPECT_FALSE(blast);
}

// ---- The mines

TEST_F(HazardTest, TheArcherAndPickupsDoNotSetOffAMineTheFirstZombiesDoOnce) {
    test::RecordingHaptics* haptics = test::InstallRecordingHaptics(h.engine());
    player->SetVibration(true);
    bar->UsePowerup(P::EXPLORE);
    Mine* mine = Planted<Mine>(templates::kExplosiveMine);
    ASSERT_NE(mine, nullptr);
    Ref<GameObject> mineObject = mine->gameObject();
    const Vector3 at = mine->transform()->position();
    h.StepSeconds(1);  // the archer stands on it
    StepAside();
    Instantiate(Template{templates::kCoin}, at, Math::Identity());
    h.Step(2);
    EXPECT_FALSE(mine->explosion->activeSelf());
    EXPECT_TRUE(mine->mesh->enabled());

    // Two zombies step on it in the same frame, one more stands within its radius, one beyond.
    Enemy* first = Spawn(at);
    Enemy* second = Spawn(at + Vector3(0.6f, 0, 0));
    Enemy* inside = Spawn(at + Vector3(-2.6f, 0, 0));
    Enemy* beyond = Spawn(at + Vector3(4.5f, 0, 0));
    h.Step(2);
    EXPECT_TRUE(mine->explosion->activeSelf());
    EXPECT_FALSE(mine->mesh->enabled());
    EXPECT_FALSE(mine->coll->enabled());
    for (Enemy* e : {first, second, inside}) EXPECT_FLOAT_EQ(e->health(), kBigHealth - Mine::kBlastDamage);
    EXPECT_FLOAT_EQ(beyond->health(), kBigHealth);
    EXPECT_EQ(haptics->played, std::vector<HapticType>{HapticType::MediumImpact});

    Enemy* late = Spawn(at);
    h.Step(2);
    EXPECT_FLOAT_EQ(late->health(), kBigHealth);
    EXPECT_FLOAT_EQ(first->health(), kBigHealth - Mine::kBlastDamage);
    // Removed 3.5 s after its blast, two frames before this point.
    h.StepSeconds(3.5f - 2.0f / 30 - 0.1f);
    EXPECT_TRUE(mineObject);
    h.StepSeconds(0.2f);
    EXPECT_FALSE(mineObject);
}

// The archer plants a mine under its feet and stays: the zombie that comes to swing at it steps in.
TEST_F(HazardTest, AZombieComingToSwingAtTheArcherSetsOffTheMineItStandsOn) {
    player->PlantMine(3, 0);
    Mine* mine = Planted<Mine>(templates::kExplosiveMine);
    ASSERT_NE(mine, nullptr);
    Enemy* zombie = Spawn(Pos() + Vector3(0, 0, 8), "zombie");
    zombie->Angry();
    Ref<GameObject> zombieObject = zombie->gameObject();
    EXPECT_TRUE(h.StepUntil([&] { return mine->explosion->activeSelf(); }, 10));
    EXPECT_FALSE(zombieObject);  // 100 points: an ordinary zombie dies
}

// Arrows leave from above the mine the archer stands on and fly on over it.
TEST_F(HazardTest, TheArcherShootsOverTheMineItStandsOn) {
    player->PlantMine(3, 0);
    Mine* mine = Planted<Mine>(templates::kExplosiveMine);
    ASSERT_NE(mine, nullptr);
    GameObject* marker = GameObject::Create("marker");
    marker->tag = "Enemy";
    marker->transform()->SetPosition(Pos() + Vector3(0, 0, 30));
    player->Target(marker->transform(), TargetAction::Add);
    h.Step();
    player->BowDisable();
    Bow* arrow = nullptr;
    for (auto& o : engine::Engine::Current().objects())
        if (Bow* b = o->GetComponent<Bow>(); b && o->activeSelf()) arrow = b;
    ASSERT_NE(arrow, nullptr);
    const Vector3 from = arrow->transform()->position();
    h.Step(4);
    EXPECT_TRUE(arrow->gameObject()->activeSelf());
    EXPECT_GT(Math::Distance(arrow->transform()->position(), from), 3);
    EXPECT_TRUE(mine->coll->enabled());
}

TEST_F(HazardTest, AFreezeMineFreezesWithoutDamageEveryOtherTypeHits) {
    struct Case {
        int type;
        const char* mine;
        bool freezes;
    };
    const Case cases[] = {{1, templates::kFreezeMine, true}, {0, templates::kExplosiveMine, false},
                          {2, templates::kExplosiveMine, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        player->PlantMine(3, c.type);
        Mine* mine = Planted<Mine>(c.mine);
        ASSERT_NE(mine, nullptr);
        EXPECT_EQ(mine->minetype, c.type);
        Ref<GameObject> mineObject = mine->gameObject();
        // Moved ahead of the archer, so that the zombie can stand on it.
        const Vector3 at = Pos() + Vector3(0, 0.1f, 6);
        mine->transform()->SetPosition(at);
        h.Step();
        Enemy* zombie = Spawn(at);
        h.Step(2);
        EXPECT_TRUE(mine->explosion->activeSelf());
        EXPECT_EQ(zombie->freezed(), c.freezes);
        EXPECT_FLOAT_EQ(zombie->health(), c.freezes ? kBigHealth : kBigHealth - Mine::kBlastDamage);
        if (c.freezes) {
            h.StepSeconds(10.0f - 0.3f);  // a freeze mine holds for ten seconds
            EXPECT_TRUE(zombie->freezed());
            h.StepSeconds(0.5f);
            EXPECT_FALSE(zombie->freezed());
        }
        Destroy(zombie->gameObject());
        if (mineObject) Destroy(mineObject.Get());  // a mine that went off goes by itself
        h.Step();
    }
}

TEST_F(HazardTest, InitSpreadsTheBlastOverTheRadiusAndKeepsItsAuthoredHeight) {
    struct Case {
        Vector3 authored;
        float radius;
        Vector3 want;
    };
    const Case cases[] = {{{1, 1, 1}, 2, {2, 2, 1}}, {{0.5f, 2, 3}, 3, {1.5f, 6, 3}}};
    for (const Case& c : cases) {
        GameObject* o = Instantiate(Template{templates::kFreezeMine}, Pos(), Math::Identity());
        Mine* mine = o->GetComponent<Mine>();
        mine->explosion->transform()->SetLocalScale(c.authored);
        mine->Init(c.radius, false, Mine::kFreeze);
        EXPECT_EQ(mine->explosion->transform()->localScale(), c.want);
        EXPECT_FALSE(mine->explosion->activeSelf());
        Destroy(o);
    }
}

// The blast lies flat: spread over the radius on the ground, its shockwave is a disc of that radius.
TEST_F(HazardTest, AMinesShockwaveCoversItsRadiusOnTheGround) {
    player->PlantMine(4, 0);
    Mine* mine = Planted<Mine>(templates::kExplosiveMine);
    ASSERT_NE(mine, nullptr);
    mine->explosion->SetActive(true);
    h.Step();
    auto [lo, hi] = std::pair{Vector3(1e9f), Vector3(-1e9f)};
    Transform* wave = mine->explosion->transform()->Find("Shockwave");
    ASSERT_NE(wave, nullptr);
    for (float sx : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f}) {
            // The wave's mesh is a unit-radius disc along its local x and z.
            Vector3 corner = wave->TransformPoint({sx, 0, sz});
            lo = glm::min(lo, corner);
            hi = glm::max(hi, corner);
        }
    EXPECT_NEAR(hi.x - lo.x, 8, 1e-3f);
    EXPECT_NEAR(hi.z - lo.z, 8, 1e-3f);
    EXPECT_NEAR(hi.y - lo.y, 0, 1e-3f);
}

}  // namespace

// ---- The blast on the screen

// The shake moves what is drawn, never the camera: taps, aiming and replays see the steady view.
TEST_F(HazardTest, EveryBlastShakesThePictureALittleForAFewFramesAndNeverMovesTheCamera) {
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    struct Case {
        const char* what;
        int mine;  // -1: the bomb
    };
    const Case cases[] = {{"bomb", -1}, {"explosive mine", 0}, {"freeze mine", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.StepSeconds(4);  // the follow view settles over the standing archer
        const Vector3 steady = cam->transform()->position();
        EXPECT_EQ(cam->drawOffset, Vector3(0.0f));
        Ref<GameObject> zombie;
        if (c.mine < 0) {
            player->PlantBomb(100, 9);
        } else {
            player->PlantMine(3, c.mine);
            Mine* mine = Planted<Mine>(c.mine == 1 ? templates::kFreezeMine : templates::kExplosiveMine);
            ASSERT_NE(mine, nullptr);
            mine->transform()->SetPosition(Pos() + Vector3(0, 0.1f, 6));
            h.Step();
            zombie = Spawn(mine->transform()->position())->gameObject();
        }
        ASSERT_TRUE(h.StepUntil([&] { return cam->drawOffset != Vector3(0.0f); }, 4));
        int shaken = 0;
        Vector3 last(0.0f);
        while (cam->drawOffset != Vector3(0.0f) && shaken < 60) {
            EXPECT_LE(glm::length(cam->drawOffset), 0.5f) << "a little";
            EXPECT_NE(cam->drawOffset, last) << "a shake, not a shift";
            EXPECT_NEAR(glm::distance(cam->transform()->position(), steady), 0.0f, 1e-4f);
            last = cam->drawOffset;
            ++shaken;
            h.Step();
        }
        EXPECT_GE(shaken, 3);
        EXPECT_LE(shaken, 15) << "a few frames at 30 a second";
        if (zombie) Destroy(zombie.Get());
        h.StepSeconds(4);  // the mine goes by itself
    }
}
