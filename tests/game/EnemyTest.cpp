// SPDX-License-Identifier: MIT
// Zombies in the battle scene: walking to the archer around blocks, running, attacking, hits,
// burns and freezes, and dying once with one drop.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/navigation/NavigationSystem.h"
#include "game/battle/GameController.h"
#include "game/battle/Obstracle.h"
#include "game/enemies/Enemy.h"
#include "game/player/PlayerController.h"
#include "game/profile/ProtectedPrefs.h"
#include "platform/animation.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "support/GameControllerProbe.h"
#include "support/Harness.h"

namespace {

constexpr int kCourtyardLevel = 1;  // an open walled field; the archer stands at (0, 0, -15)

// Asks every walking zombie for its status to the archer both ways, without a search and from a
// full path, and counts what they agreed on; a disagreement fails the test.
void CompareWalkersStatus(const GameController& gc, const PlayerController& player, std::map<NavMeshPathStatus, int>& seen) {
    NavMeshPath path;
    const Vector3 archer = player.transform()->position();
    for (auto& t : gc.enemys()) {
        Transform* z = t.Get();
        if (!z || z->gameObject()->destroyed()) continue;
        const Enemy* e = z->gameObject()->GetComponent<Enemy>();
        const auto* agent = z->gameObject()->GetComponent<NavMeshAgent>();
        if (e->enemyState() != Enemy::EnemyState::Walk || !agent) continue;
        agent->CalculatePath(archer, path);
        ASSERT_EQ(agent->PathStatus(archer), path.status) << z->gameObject()->name << " at " << z->position().x << ","
                                                           << z->position().z;
        ++seen[path.status];
    }
}

class EnemyTest : public ::testing::Test {
protected:
    test::Harness h{{.registerGameContent = true}};
    GameController* gc = nullptr;
    PlayerController* player = nullptr;

    void SetUp() override {
        ProtectedPrefs::SetInt("activityplay", kCourtyardLevel);
        h.LoadScene("main");
        gc = test::Harness::FindComponent<GameController>();
        player = test::Harness::FindComponent<PlayerController>();
        ASSERT_NE(gc, nullptr);
        ASSERT_NE(player, nullptr);
        h.Step(3);
    }
    // The fight with the walkable surface rebuilt, and no wave of its own.
    void Fight() {
        gc->StartLevel();
        GameControllerProbe::SetWaveCountdown(*gc, 1000);
    }
    // A zombie as the controller spawns it: handed the controller and listed as alive.
    Enemy* Spawn(const std::string& kind, Vector3 at) {
        GameObject* o = Instantiate(Template{kind}, at, Math::Identity());
        auto* e = o->GetComponent<Enemy>();
        e->Controller(gc);
        GameControllerProbe::AddEnemy(*gc, o->transform());
        return e;
    }
    // What deaths leave: pickups and one-shot death effects still in the scene.
    static int Drops() {
        int n = 0;
        for (auto& o : engine::Engine::Current().objects()) {
            if (o->destroyed()) continue;
            n += o->CompareTag("Coin") || o->CompareTag("Heal") || o->name.ends_with(".death");
        }
        return n;
    }
    // The zombie plays by its kind's values with `change` made to them.
    template <class Change>
    static void Retune(Enemy* e, Change change) {
        EnemyDef kind = e->kind();
        change(kind);
        e->SetKind(kind);
    }
    float DistanceToArcher(const Enemy* e) const {
        return Math::Distance(e->transform()->position(), player->transform()->position());
    }
};

TEST_F(EnemyTest, ZombieWalksFromItsSpawnToTheArcher) {
    Fight();
    Enemy* e = Spawn("zombie", {0, 0, 17});
    h.Step();
    EXPECT_EQ(e->enemyState(), Enemy::EnemyState::Walk);
    EXPECT_FLOAT_EQ(e->agent()->speed, e->walkspeed());
    float before = DistanceToArcher(e);
    EXPECT_TRUE(h.StepUntil([&] { return DistanceToArcher(e) < 1.5f; }, 14)) << DistanceToArcher(e);
    EXPECT_GT(before, 30);
    EXPECT_EQ(e->path()->status, NavMeshPathStatus::PathComplete);
}

TEST_F(EnemyTest, AboutHalfTheZombiesMoveWithTheSecondSetOfAnimations) {
    Fight();
    std::map<std::string, int> sets;
    for (int i = 0; i < 60; ++i) {
        Enemy* e = Spawn("zombie", {static_cast<float>(i % 10) * 2 - 9, 0, static_cast<float>(i / 10) * 2 + 4});
        ++sets[e->anim()->controllerName()];
    }
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_GE(sets["zombieAlternative"], 18);
    EXPECT_GE(sets["zombie"], 18);
}

TEST_F(EnemyTest, DeathAtExactlyZeroLeavesOneDropAndOneKillEvenWhenHitAgain) {
    Fight();
    Enemy* e = Spawn("zombie", {0, 0, 10});
    h.Step();
    int alive = gc->currentEnemyCount();
    e->Hit(60, false);
    EXPECT_FALSE(e->died());
    EXPECT_EQ(e->enemyState(), Enemy::EnemyState::Run);
    e->Hit(40, false);  // exactly the health left
    EXPECT_TRUE(e->died());
    e->Hit(25, false);  // after death, before the removal: it still bleeds and loses health
    e->Die();
    EXPECT_FLOAT_EQ(e->health(), -25);
    EXPECT_EQ(Drops(), 1);
    EXPECT_EQ(gc->currentEnemyCount(), alive - 1);
    EXPECT_TRUE(gc->enemys().empty());
    h.Step();
    EXPECT_EQ(test::Harness::FindComponent<Enemy>(), nullptr);
    EXPECT_EQ(Drops(), 1);
}

}  // namespace

namespace {

// A zombie standing where the test puts it: out of the crowd, so nothing moves it.
class PlacedEnemyTest : public EnemyTest {
protected:
    Enemy* Place(const std::string& kind, Vector3 at) {
        Enemy* e = Spawn(kind, at);
        e->agent()->SetEnabled(false);
        h.Step();  // its first frame
        return e;
    }
    Vector3 Archer() const { return player->transform()->position(); }
    static int Sounds(std::string_view clip) {
        int n = 0;
        for (const auto& p : engine::AudioSystem::Find()->played()) n += p.clip == clip;
        return n;
    }
};

TEST_F(PlacedEnemyTest, InvulnerableZombieSurvivesEveryHitAndTakesNoBurn) {
    Fight();
    for (const char* kind : {"zombie", "boss"}) {
        SCOPED_TRACE(kind);
        Enemy* e = Place(kind, Archer() + Vector3(0, 0, 12));
        Retune(e, [](EnemyDef& k) { k.invulnerability = true; });
        e->Hit(e->health() + 400, false);
        EXPECT_FALSE(e->died());
        EXPECT_EQ(e->enemyState(), Enemy::EnemyState::Run);
        EXPECT_LT(e->health(), 0);
        e->FireDamage();
        EXPECT_FALSE(e->fireDamage());
        EXPECT_FALSE(e->fireEffect()->activeSelf());
    }
}

struct DropCase {
    const char* kind;
    float chanseLimit;
    int deaths, coins, heals;  // -1: some, at least one
};

TEST_F(PlacedEnemyTest, EachDeathLeavesOneDropByTheDrawAndABossOnlyItsDeathEffect) {
    Fight();
    const DropCase cases[] = {{"zombie", 0.4f, -1, -1, -1}, {"zombie", 0.9f, -1, 0, -1}, {"boss", 0.0f, -1, 0, 0}};
    for (const DropCase& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.chanseLimit));
        std::map<std::string, int> left;
        constexpr int kDeaths = 60;
        for (int i = 0; i < kDeaths; ++i) {
            Enemy* e = Spawn(c.kind, Archer() + Vector3(0, 0, 12));
            Retune(e, [&](EnemyDef& k) { k.chanseLimit = c.chanseLimit; });
            e->Die();
        }
        for (auto& o : engine::Engine::Current().objects()) {
            if (o->destroyed()) continue;
            if (o->CompareTag("Coin")) ++left["coin"];
            if (o->CompareTag("Heal")) ++left["heal"];
            if (o->name.ends_with(".death")) ++left["death"];
        }
        EXPECT_EQ(left["coin"] + left["heal"] + left["death"], kDeaths);
        auto expect = [&](int wanted, const char* what) {
            if (wanted < 0)
                EXPECT_GT(left[what], 0) << what;
            else
                EXPECT_EQ(left[what], wanted) << what;
        };
        expect(c.deaths, "death");
        expect(c.coins, "coin");
        expect(c.heals, "heal");
        h.Step();
        for (auto& o : engine::Engine::Current().objects())
            if (o->CompareTag("Coin") || o->CompareTag("Heal") || o->name.ends_with(".death")) Destroy(o.get());
        h.Step();
    }
}

// The draw splits an ordinary zombie's drop: up to chanseLimit its death effect, then coins up to
// 0.9, then health pickups. The next draw is read ahead, so each death gets a draw of the case's.
TEST_F(PlacedEnemyTest, TheDrawLeavesACoinUpToNineTenthsAndAHealthPickupAbove) {
    Fight();
    struct Case {
        float above, upTo;  // the window the draw falls in
        const char* drop;
    };
    const Case cases[] = {{0.0f, 0.4f, "death"}, {0.4f, 0.5f, "coin"}, {0.6f, 0.8f, "coin"},
                          {0.89f, 0.9f, "coin"}, {0.9f, 0.91f, "heal"}, {0.95f, 1.0f, "heal"}};
    std::mt19937_64& generator = h.engine().random();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.above);
        Enemy* e = Spawn("zombie", Archer() + Vector3(0, 0, 12));
        Retune(e, [](EnemyDef& k) { k.chanseLimit = 0.4f; });
        float r = -1;
        for (int tries = 0; tries < 100000 && !(r > c.above && r <= c.upTo); ++tries) {
            const std::mt19937_64 before = generator;
            r = Random::Range(0.0f, 1.0f);
            if (r > c.above && r <= c.upTo) generator = before;  // this draw is the death's
        }
        ASSERT_TRUE(r > c.above && r <= c.upTo);
        e->Die();
        std::map<std::string, int> left;
        for (auto& o : engine::Engine::Current().objects()) {
            if (o->destroyed()) continue;
            if (o->CompareTag("Coin")) ++left["coin"];
            if (o->CompareTag("Heal")) ++left["heal"];
            if (o->name.ends_with(".death")) ++left["death"];
        }
        EXPECT_EQ(left, (std::map<std::string, int>{{c.drop, 1}})) << "draw " << r;
        h.Step();
        for (auto& o : engine::Engine::Current().objects())
            if (o->CompareTag("Coin") || o->CompareTag("Heal") || o->name.ends_with(".death")) Destroy(o.get());
        h.Step();
    }
}

// A walking zombie whose way to the archer is cut stops running, and its "Speed" is the walking
// speed itself.
TEST_F(PlacedEnemyTest, AWalkerWithoutAWholePathStopsRunningAtItsWalkingSpeed) {
    Fight();
    Enemy* e = Spawn("zombie", Archer() + Vector3(0, 0, 12));
    Retune(e, [](EnemyDef& k) { k.walkspeed = 3.5f; });
    h.Step();
    e->anim()->SetBool("Running", true);
    e->anim()->SetFloat("Speed", 1.0f);
    ASSERT_EQ(e->enemyState(), Enemy::EnemyState::Walk);
    player->transform()->SetPosition({500, 0, 500});  // far off the walkable surface
    h.Step();
    EXPECT_FALSE(e->anim()->GetBool("Running"));
    EXPECT_EQ(e->anim()->GetFloat("Speed"), 3.5f);
    EXPECT_EQ(e->agent()->speed, 3.5f);
}

// The body falls where the zombie died, beside what it leaves, and goes when its clip is over.
TEST_F(PlacedEnemyTest, DeathLeavesTheFallingBodyForTheLengthOfItsClip) {
    Fight();
    Enemy* e = Place("zombie", Archer() + Vector3(0, 0, 12));
    Retune(e, [](EnemyDef& k) { k.chanseLimit = 0.0f; });  // a coin or a health pickup
    e->Die();
    h.Step();
    GameObject* drop = GameObject::FindWithTag("Coin");
    if (!drop) drop = GameObject::FindWithTag("Heal");
    ASSERT_NE(drop, nullptr);
    Transform* body = drop->transform()->Find("Body");
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->gameObject()->GetComponent<Animation>()->IsPlaying("Zombie.Death"));
    h.StepSeconds(0.8f);
    EXPECT_GT(body->gameObject()->transform()->up().z * -1, 0.9f) << "lies on its back";
    h.StepSeconds(1.0f);
    EXPECT_EQ(drop->transform()->Find("Body"), nullptr);
    EXPECT_FALSE(drop->destroyed());
}

// The lightning of a crowd hit plays out and hides itself, so the next crowd hit shows it again.
TEST_F(PlacedEnemyTest, EveryCrowdHitFlashesItsLightning) {
    Fight();
    Enemy* e = Place("zombie", Archer() + Vector3(0, 0, 12));
    auto* bolt = e->ligthEffect()->GetComponent<ParticleSystem>();
    for (int hit = 0; hit < 3; ++hit) {
        SCOPED_TRACE(hit);
        e->Hit(1, true);
        h.Step();
        EXPECT_TRUE(e->ligthEffect()->activeSelf());
        EXPECT_GT(bolt->particleCount(), 0);
        h.StepSeconds(1);
        EXPECT_FALSE(e->ligthEffect()->activeSelf());
    }
}

TEST_F(PlacedEnemyTest, FireDamageBurnsOnlyABossAndABurningBossIsNotLitAgain) {
    Fight();
    Enemy* zombie = Place("zombie", Archer() + Vector3(-4, 0, 12));
    zombie->FireDamage();
    EXPECT_FALSE(zombie->fireDamage());
    Enemy* boss = Spawn("boss", Archer() + Vector3(4, 0, 12));
    boss->agent()->SetEnabled(false);
    boss->SetHealth(500);  // before its first frame, so that its bar counts from 500
    h.Step();
    boss->FireDamage();
    EXPECT_TRUE(boss->fireDamage());
    EXPECT_TRUE(boss->fireEffect()->activeSelf());
    std::vector<float> steps;
    float last = boss->health();
    for (int frame = 0; frame < 30 * 7; ++frame) {
        if (frame == 30) boss->FireDamage();  // already burning: no second burn
        h.Step();
        if (boss->health() != last) steps.push_back(last - boss->health());
        last = boss->health();
    }
    EXPECT_EQ(steps, std::vector<float>(10, 10.0f));
    EXPECT_FLOAT_EQ(boss->health(), 400);
    EXPECT_FLOAT_EQ(boss->healthBar()->fillAmount, 0.8f);
    EXPECT_FALSE(boss->fireDamage());
    EXPECT_FALSE(boss->fireEffect()->activeSelf());
    EXPECT_FLOAT_EQ(zombie->health(), 100);
    EXPECT_EQ(boss->enemyState(), Enemy::EnemyState::Walk);  // a burn is no hit
}

TEST_F(PlacedEnemyTest, BossWithThirtyHealthDiesOnTheThirdTick) {
    Fight();
    Enemy* boss = Place("boss", Archer() + Vector3(0, 0, 12));
    boss->SetHealth(30);
    boss->FireDamage();
    float lit = Time::time();
    Ref<Enemy> alive(boss);  // the boss is removed in the frame it dies
    ASSERT_TRUE(h.StepUntil([&] { return !alive.Get() || alive->died(); }, 3));
    EXPECT_NEAR(Time::time() - lit, 1.5f, 0.05f);
    EXPECT_EQ(test::Harness::FindComponent<Enemy>(), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("Coin"), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("Heal"), nullptr);
}

TEST_F(PlacedEnemyTest, FreezeHoldsTheZombieIsNotExtendedAndLeavesItAtRunningSpeed) {
    Fight();
    Enemy* e = Spawn("zombie", Archer() + Vector3(0, 0, 25));
    h.Step();
    e->Freezing(2);
    EXPECT_TRUE(e->freezed());
    EXPECT_FLOAT_EQ(e->agent()->speed, 0);
    EXPECT_FALSE(e->anim()->enabled());
    EXPECT_EQ(e->meshRenderer()->material(), e->freezedMaterial());
    Vector3 held = e->transform()->position();
    h.StepSeconds(1);
    e->Freezing(10);  // neither restarted nor extended
    e->Hit(10, false);  // hits land while frozen
    EXPECT_EQ(e->enemyState(), Enemy::EnemyState::Run);
    EXPECT_LT(Math::Distance(e->transform()->position(), held), 0.05f);
    h.StepSeconds(1.05f);
    EXPECT_FALSE(e->freezed());
    EXPECT_TRUE(e->anim()->enabled());
    EXPECT_EQ(e->meshRenderer()->material(), e->defaultMaterial());
    EXPECT_FLOAT_EQ(e->agent()->speed, e->runspeed());

    // A new freeze after the first one ends runs its own full time: nothing of the ignored one is left.
    e->Freezing(10);
    h.StepSeconds(9.5f);
    EXPECT_TRUE(e->freezed());
    h.StepSeconds(0.6f);
    EXPECT_FALSE(e->freezed());

    Enemy* walker = Spawn("zombie", Archer() + Vector3(6, 0, 25));
    h.Step();
    walker->Freezing(0.5f);
    h.StepSeconds(0.6f);
    EXPECT_EQ(walker->enemyState(), Enemy::EnemyState::Walk);
    EXPECT_FLOAT_EQ(walker->agent()->speed, walker->runspeed());
}

// Strictly within 1.5 stopping distances; the distances are exact in float, so exactly 1.5 of them
// is exactly the boundary.
TEST_F(PlacedEnemyTest, SwingLandsWithinOneAndAHalfStoppingDistances) {
    Fight();
    struct Case {
        float stopping, distance;
        bool lands;
    };
    const Case cases[] = {{1.5f, 2.0f, true},  {1.5f, 2.25f, false}, {1.5f, 3.0f, false},
                          {2.0f, 2.875f, true}, {2.0f, 3.0f, false}};
    const Vector3 archerAt(0, 0, -16);
    for (Case c : cases) {
        SCOPED_TRACE(testing::Message() << c.stopping << " " << c.distance);
        Enemy* e = Place("zombie", archerAt + Vector3(0, 0, c.distance));
        player->transform()->SetPosition(archerAt);
        e->transform()->SetPosition(archerAt + Vector3(0, 0, c.distance));
        ASSERT_EQ(Math::Distance(e->transform()->position(), player->transform()->position()), c.distance);
        e->agent()->stoppingDistance = c.stopping;
        float before = player->health();
        e->ZombieAttack();
        EXPECT_FLOAT_EQ(before - player->health(), c.lands ? e->damage() : 0);
        Destroy(e->gameObject());
        h.Step();
    }
    Enemy* boss = Place("boss", Archer() + Vector3(0, 0, 2));
    boss->agent()->stoppingDistance = 1.5f;
    boss->ZombieAttack();
    EXPECT_TRUE(boss->hitEffect()->isPlaying());
    EXPECT_EQ(Sounds("Hit"), 1);
}

TEST_F(EnemyTest, AngryZombieRunsAttacksAndASurvivedHitSendsItRunningAgain) {
    Fight();
    Enemy* e = Spawn("zombie", {0, 0, -5});
    h.Step();
    e->Angry();
    h.Step();
    EXPECT_TRUE(e->anim()->GetBool("Running"));
    EXPECT_FLOAT_EQ(e->anim()->GetFloat("Speed"), e->runspeed() / 5);
    EXPECT_FLOAT_EQ(e->agent()->speed, e->runspeed());
    EXPECT_FLOAT_EQ(e->agent()->stoppingDistance, e->jumpAttackDistance());
    ASSERT_TRUE(h.StepUntil([&] { return e->enemyState() == Enemy::EnemyState::Attack; }, 5));
    EXPECT_LT(DistanceToArcher(e), e->jumpAttackDistance());
    h.Step();
    EXPECT_TRUE(e->anim()->GetBool("Attacking"));
    e->Hit(10, false);
    EXPECT_EQ(e->enemyState(), Enemy::EnemyState::Run);
    h.Step();
    EXPECT_EQ(e->enemyState(), Enemy::EnemyState::Attack);
}

// A hit flashes an ordinary zombie for about a tenth of a second and shows its small bar, which
// follows its health and goes again a while after the last hit.
TEST_F(EnemyTest, AHitZombieFlashesAndShowsItsBarWhileHurt) {
    Fight();
    Enemy* e = Spawn("zombie", {0, 0, 10});
    h.Step();
    ASSERT_NE(e->healthBar(), nullptr);
    EXPECT_FALSE(e->tCanvas()->gameObject()->activeSelf()) << "no bar before the first hit";
    const Material normal = e->meshRenderer()->material();
    e->Hit(e->health() * 0.25f, false);
    EXPECT_NE(e->meshRenderer()->material(), normal) << "the flash";
    EXPECT_TRUE(e->tCanvas()->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(e->healthBar()->fillAmount, 0.75f);
    h.StepSeconds(0.15f);
    EXPECT_EQ(e->meshRenderer()->material(), normal) << "the flash is over";
    EXPECT_TRUE(e->tCanvas()->gameObject()->activeSelf());
    h.StepSeconds(2.5f);
    EXPECT_FALSE(e->tCanvas()->gameObject()->activeSelf()) << "the bar goes a while after the last hit";
    Enemy* boss = Spawn("boss", {4, 0, 10});
    h.Step();
    const Material bossLook = boss->meshRenderer()->material();
    boss->Hit(1, false);
    EXPECT_EQ(boss->meshRenderer()->material(), bossLook) << "the boss keeps its own look and bar";
}

TEST_F(EnemyTest, BossBarTurnsToTheCameraAndFollowsItsHealth) {
    Fight();
    Enemy* boss = Spawn("boss", {0, 0, 10});
    h.StepSeconds(1);
    boss->Hit(boss->startHealth() * 0.25f, true);
    EXPECT_FLOAT_EQ(boss->healthBar()->fillAmount, 0.75f);
    EXPECT_TRUE(boss->ligthEffect()->activeSelf());
    h.Step();
    Vector3 toCamera = Math::Normalized(Camera::main()->transform()->position() - boss->tCanvas()->position());
    EXPECT_GT(glm::dot(boss->tCanvas()->forward(), toCamera), 0.999f);
}

}  // namespace

namespace {

// The fight as the player gets it: blocks painted in the build phase, the start button, waves.
class FightTest : public EnemyTest {
protected:
    Vector2 ScreenOf(Vector3 world) {
        Vector3 s = gc->sceneData().mainCamera->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    // A row of blocks (hay bales, health 100, unless told) at z = 1 from x = -11 to `lastX`,
    // painted with the pointer.
    std::vector<Obstracle*> PaintRow(int lastX, const std::string& kind = "blockHay") {
        const auto& kinds = gc->Current().obstracles;
        for (size_t k = 0; k < kinds.size(); ++k)
            if (kinds[k].blockTemplate.name == kind) gc->Building(static_cast<int>(k));
        h.StepSeconds(3);  // the camera settles over the map
        h.Press(ScreenOf({-11, 0, 1}));
        for (int x = -9; x <= lastX; x += 2) h.MoveTo(ScreenOf({static_cast<float>(x), 0, 1}));
        h.Release(ScreenOf({static_cast<float>(lastX), 0, 1}));
        std::vector<Obstracle*> row;
        for (Transform* t : gc->Current().buildArea->children())
            if (auto* block = t->gameObject()->GetComponent<Obstracle>()) row.push_back(block);
        return row;
    }
    void Wave(const std::string& kind, int count, float rate) {
        auto& level = GameControllerProbe::Level(*gc);
        level.waves = {{"test", Template{kind}, count, rate, {}}};
        level.timeBetwenWaves = 0.5f;
    }
    std::vector<Enemy*> Alive() const {
        std::vector<Enemy*> out;
        for (auto& t : gc->enemys())
            if (Transform* z = t.Get()) out.push_back(z->gameObject()->GetComponent<Enemy>());
        return out;
    }
};

// The walkable surface is rebuilt with the painted blocks when the fight starts: zombies from the
// spawn points go round the end of the row instead of through it.
TEST_F(FightTest, ZombiesWalkRoundARowOfBlocksPaintedInTheBuildPhase) {
    std::vector<Obstracle*> row = PaintRow(7);
    ASSERT_EQ(row.size(), 10u);
    Wave("zombie", 4, 0.4f);
    gc->StartLevel();
    std::map<Enemy*, bool> pastTheRow;
    float widest = -100;
    h.StepUntil([&] {
        for (Enemy* e : Alive()) {
            Vector3 p = e->transform()->position();
            if (p.z < -1) pastTheRow[e] = true;
            if (p.z > -1 && p.z < 3) widest = std::max(widest, p.x);
        }
        return pastTheRow.size() == 4;
    }, 25);
    EXPECT_EQ(pastTheRow.size(), 4u);
    EXPECT_GT(widest, 7.5f) << "through the gap at the end of the row";
    for (Obstracle* block : row) {
        float x = block->transform()->position().x;
        if (x < 6) {
            EXPECT_FALSE(block->broken()) << x;
        }
    }
}

TEST_F(FightTest, ZombieRunningIntoABlockBreaksItAtOnce) {
    std::vector<Obstracle*> row = PaintRow(7);
    gc->StartLevel();
    GameControllerProbe::SetWaveCountdown(*gc, 1000);
    Obstracle* end = row.back();
    ASSERT_FLOAT_EQ(end->transform()->position().x, 7);
    // The way round the row brushes its last block.
    Enemy* e = Spawn("zombie", {7, 0, 8});
    h.Step();
    e->Angry();
    ASSERT_FLOAT_EQ(end->health, 100);
    EXPECT_TRUE(h.StepUntil([&] { return end->broken(); }, 8));
    EXPECT_FALSE(end->mesh->activeSelf());
    EXPECT_TRUE(end->destroyEffect->activeSelf());
}

// A row across the whole field cuts every path. The zombie walks to the end of its partial path
// and shoves into the row, one contact a shove, until a block breaks; it comes through that block's
// cell and walks on, on the surface, to the archer.
struct CutRow {
    const char* kind;
    int contacts;  // to break one block
};

class CutPathTest : public FightTest, public ::testing::WithParamInterface<CutRow> {};

TEST_P(CutPathTest, AZombieWhosePathIsCutShovesIntoTheRowUntilABlockBreaks) {
    std::vector<Obstracle*> row = PaintRow(11, GetParam().kind);
    ASSERT_EQ(row.size(), 12u);
    gc->StartLevel();
    GameControllerProbe::SetWaveCountdown(*gc, 1000);
    Enemy* e = Spawn("zombie", {3, 0, 12});
    std::map<Obstracle*, std::set<float>> seen;  // each block's health values over the fight
    bool through = h.StepUntil([&] {
        for (Obstracle* b : row) seen[b].insert(b->health);
        return e->transform()->position().z < -1;
    }, 60);
    ASSERT_TRUE(through) << "stands at z " << e->transform()->position().z;
    int broken = 0;
    for (Obstracle* b : row) {
        if (!b->broken()) continue;
        ++broken;
        EXPECT_EQ(seen[b].size(), static_cast<size_t>(GetParam().contacts) + 1) << "one step of 100 a shove";
    }
    EXPECT_GE(broken, 1);
    h.StepSeconds(1);
    EXPECT_TRUE(e->agent()->isActiveAndEnabled());
    EXPECT_TRUE(e->agent()->isOnNavMesh());
    EXPECT_LT(DistanceToArcher(e), 14) << "on its way to the archer";
}

INSTANTIATE_TEST_SUITE_P(Blocks, CutPathTest,
                         ::testing::Values(CutRow{"blockHay", 1}, CutRow{"blockStone", 3}, CutRow{"blockMetal", 4}),
                         [](const auto& param) { return std::string(param.param.kind); });

// A row across the whole field cuts every way to the archer: the walkers' paths are partial (until
// one breaks through), and the status they get without a search says so on every frame.
TEST_F(FightTest, AWalkersPathStatusIsTheFullPathsWhenARowCutsTheField) {
    PaintRow(11);
    Wave("zombie", 4, 0.4f);
    gc->StartLevel();
    std::map<NavMeshPathStatus, int> seen;
    for (int frame = 0; frame < 300 && !HasFailure(); ++frame) {
        h.Step();
        CompareWalkersStatus(*gc, *player, seen);
    }
    EXPECT_GT(seen[NavMeshPathStatus::PathPartial], 100);
}

TEST_F(FightTest, ZombiesThatReachTheArcherHurtItUntilTheBattleIsLost) {
    PaintRow(-5);
    Wave("zombieBig", 6, 0.3f);
    gc->StartLevel();
    bool lost = h.StepUntil([&] { return gc->gameState() == GameState::GAMEOVER; }, 40);
    EXPECT_TRUE(lost) << "archer health " << player->health();
    EXPECT_LE(player->health(), 0);
    EXPECT_TRUE(player->death());
    EXPECT_FALSE(player->gameObject()->activeSelf());
}

}  // namespace

namespace {

// Recorded fights two ways: walkers told their status without a search, and walkers that search a
// full path for it every frame. Both agree on every walker and frame, and trace the same run: round
// two rows with gaps, and through a row across the whole field that the zombies have to break.
TEST(FightReplayTest, AWalkersPathStatusWithoutTheSearchPlaysRecordedFightsAsTheSearchDid) {
    struct Fight {
        const char* replay;
        NavMeshPathStatus mostly;
    };
    for (Fight f : {Fight{"zombies-round-blocks.jsonl", NavMeshPathStatus::PathComplete},
                    Fight{"level3-wall-across.jsonl", NavMeshPathStatus::PathPartial}}) {
        std::vector<std::string> traces[2];
        for (bool bySearch : {false, true}) {
            test::Harness h{{.replayFile = test::TreeReplay(f.replay)}};
            h.engine().GetSystem<engine::NavigationSystem>()->SetStatusBySearch(bySearch);
            auto* gc = test::Harness::FindComponent<GameController>();
            auto* player = test::Harness::FindComponent<PlayerController>();
            std::map<NavMeshPathStatus, int> seen;
            for (int frame = 0; frame < 1500 && !::testing::Test::HasFailure(); ++frame) {
                h.Step();
                CompareWalkersStatus(*gc, *player, seen);
            }
            EXPECT_GT(seen[f.mostly], 300) << f.replay;
            traces[bySearch] = h.TraceLines();
        }
        EXPECT_GT(traces[0].size(), 200u) << f.replay;
        EXPECT_EQ(traces[0], traces[1]) << f.replay;
    }
}

// The fight as recorded from play: two rows of blocks painted across the field with a gap at
// opposite ends, the start button, then the level's own waves at the archer, who stands and shoots.
TEST(FightReplayTest, ZombiesFromThePortalsWindRoundThePaintedRowsAndWearTheArcherDown) {
    test::Harness h{{.replayFile = test::TreeReplay("zombies-round-blocks.jsonl")}};
    h.PlayReplay();
    auto* gc = test::Harness::FindComponent<GameController>();
    auto* player = test::Harness::FindComponent<PlayerController>();
    ASSERT_EQ(gc->gameState(), GameState::COUNTING);
    std::vector<Obstracle*> blocks;
    for (Transform* t : gc->Current().buildArea->children())
        if (auto* b = t->gameObject()->GetComponent<Obstracle>()) blocks.push_back(b);
    ASSERT_GE(blocks.size(), 17u);
    // Crossing a row's line anywhere but through its gap would mean walking through blocks.
    int throughLeftGap = 0, throughRightGap = 0, throughBlocks = 0;
    std::map<const Enemy*, Vector3> last;
    float lowest = player->health();
    bool lost = h.StepUntil([&] {
        for (auto& t : gc->enemys()) {
            Transform* z = t.Get();
            if (!z) continue;
            const Enemy* e = z->gameObject()->GetComponent<Enemy>();
            Vector3 p = z->position();
            if (auto it = last.find(e); it != last.end()) {
                Vector3 q = it->second;
                if (q.z >= 9 && p.z < 9) ++(p.x < -4 ? throughLeftGap : throughBlocks);
                if (q.z >= 1 && p.z < 1) ++(p.x > 6 ? throughRightGap : throughBlocks);
            }
            last[e] = p;
        }
        lowest = std::min(lowest, player->health());
        return gc->gameState() == GameState::GAMEOVER;
    }, 60);
    EXPECT_GT(throughLeftGap, 0);
    EXPECT_GT(throughRightGap, 0);
    EXPECT_EQ(throughBlocks, 0);
    EXPECT_TRUE(lost) << "lowest archer health " << lowest;
}

}  // namespace
