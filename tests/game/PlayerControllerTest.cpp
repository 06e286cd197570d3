// SPDX-License-Identifier: MIT
// The archer in the battle scene: reset, outfits, walking with the joystick, facing, falling off the
// causeway, hits, pickups, power-ups and the won level's coin magnet.
#include <gtest/gtest.h>

#include <functional>

#include <set>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "game/battle/GameController.h"
#include "game/player/Coin.h"
#include "game/player/Joystick.h"
#include "game/player/PlayerController.h"
#include "game/profile/GameSetup.h"
#include "game/profile/ProfileManager.h"
#include "game/profile/ProtectedPrefs.h"
#include "game/scenes/ArcherBuilder.h"
#include "game/scenes/PlayerTemplates.h"
#include "platform/animation.h"
#include "platform/data.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "support/GameControllerProbe.h"
#include "support/Harness.h"
#include "support/RecordingHaptics.h"

namespace {

// The fall test walks toward +x from the spawn point, so it needs a level with no wall on the east
// side.
constexpr int kCausewayLevel = 16;  // open to the east and west
constexpr int kCourtyardLevel = 5;  // walled on every side
const Vector2 kStickAt{270, 400};

// Drives the real battle scene through the harness. Load stores the profile and builds the scene,
// Fight leaves the build phase, and Hold steers through the same pointer input a player would use.
// The tests then read the archer directly, or count trace lines and played sounds when what
// matters is how often something happened. Load has to come first, since gc and player are null
// until it has run.
class PlayerTest : public ::testing::Test {
protected:
    test::Harness h{{.registerGameContent = true}};
    GameController* gc = nullptr;
    PlayerController* player = nullptr;

    // Everything the scene reads has to be stored before LoadScene. A test may call this again to
    // change level or outfit; gc and player then point into the new scene, and pointers taken from
    // the earlier one must not be used.
    void Load(int level, int outfit = 0) {
        ProtectedPrefs::SetInt("activityplay", level);
        ProtectedPrefs::SetInt("mob.ads.activity", outfit);
        ProtectedPrefs::SetInt("outfitnumbering", 2);  // the numbers of today's outfit list
        if (GameSetup::instance()) GameSetup::instance()->SetCurrentSkin(outfit);  // it outlives a reload
        h.LoadScene("main");
        gc = test::Harness::FindComponent<GameController>();
        player = test::Harness::FindComponent<PlayerController>();
        // A fatal assertion in a helper returns from the helper, not from the test that called it.
        ASSERT_NE(gc, nullptr);
        ASSERT_NE(player, nullptr);
        h.Step(3);  // the reset runs before the first frame; then the archer settles on the floor
    }
    // The fight without zombies: the joystick is on and no wave comes.
    void Fight() {
        // The countdown is set after the start and is far longer than these tests run, so the
        // archer can walk and take hits with no zombie interfering.
        gc->StartLevel();
        GameControllerProbe::SetWaveCountdown(*gc, 1000);
    }
    // Press, then drag the stick toward `dir` (screen right and up); the archer walks from this frame.
    void Hold(Vector2 dir) {
        // Press and drag are separate inputs because the stick measures its lean from the point
        // first touched. A unit `dir` gives a 40 pixel drag: {1, 0} ends at {310, 400}.
        h.Press(kStickAt);
        h.MoveTo(kStickAt + dir * 40.0f);
    }
    Transform* Archer() const { return player->transform(); }
    Vector3 Pos() const { return Archer()->position(); }
    // Drops the height, for checks that concern the ground plane alone.
    Vector2 Flat(Vector3 v) const { return {v.x, v.z}; }
    // Matches plain substrings of the trace, so the arguments carry their JSON quotes to tell a
    // key from a value. An empty `b` places no further condition on the line.
    int Count(std::string_view event, std::string_view a, std::string_view b = {}) const {
        int n = 0;
        for (const std::string& line : h.TraceLines())
            n += line.find(event) != std::string::npos && line.find(a) != std::string::npos &&
                 (b.empty() || line.find(b) != std::string::npos);
        return n;
    }
    // Counts writes of the value 3 to the State parameter rather than reading the current state,
    // so a game over announced twice shows up as 2.
    int GameOvers() const { return Count("\"anim.param\"", "\"name\":\"State\"", "\"value\":3"); }
    // Compares the whole clip name and covers everything played since the audio system's list
    // began, so tests expect running totals.
    int Sounds(std::string_view clip) const {
        int n = 0;
        for (const auto& p : engine::AudioSystem::Find()->played()) n += p.clip == clip;
        return n;
    }
    // Scene roots only: a template's model inside it may carry the same name.
    static std::vector<GameObject*> Roots(std::string_view name) {
        // The returned pointers are borrowed from the engine's object list. Destroyed objects are
        // skipped because they can still be in that list.
        std::vector<GameObject*> out;
        for (auto& o : engine::Engine::Current().objects())
            if (o->name == name && !o->destroyed() && !o->transform()->parent()) out.push_back(o.get());
        return out;
    }
    static int Alive(std::string_view name) { return static_cast<int>(Roots(name).size()); }
    GameObject* Drop(const char* templ, Vector3 at) { return Instantiate(Template{templ}, at, Math::Identity()); }
};

// Compares each axis on its own, so a failure names the axis that is off.
void ExpectNear(Vector3 a, Vector3 b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// ---- Reset and outfits

TEST_F(PlayerTest, ResetPutsTheArcherAtTheSpawnPointWithFullHealthAndTheStoredOutfit) {
    Load(kCourtyardLevel, 3);
    Transform* spawn = gc->Current().playerSpawnPoint;
    // Height is left out because Load lets the archer settle from the spawn point onto the floor.
    EXPECT_NEAR(glm::length(Flat(Pos() - spawn->position())), 0, 1e-4f);
    EXPECT_TRUE(player->controller()->isGrounded());
    EXPECT_EQ(player->currentSkin(), 3);
    EXPECT_FLOAT_EQ(player->health(), 100);
    EXPECT_FLOAT_EQ(player->healthValue()->fillAmount, 1);
    EXPECT_TRUE(player->archery()->activeSelf());
    EXPECT_FLOAT_EQ(player->anim()->GetFloat("Dance"), 0);
    EXPECT_EQ(player->bowType(), BowType::Normal);
    EXPECT_TRUE(GameObject::FindWithTag("Player") == player->gameObject());
    // One listener each: a second subscription would run the win or the reset twice.
    EXPECT_EQ(gc->playerWin.Count(), 1);
    EXPECT_EQ(gc->playerReset.Count(), 1);
}

TEST_F(PlayerTest, EachOutfitShowsItsOwnClothesAndSetsPaceAndRange) {
    Load(kCourtyardLevel);
    ASSERT_EQ(player->skins().size(), 7u);
    // A set of sets folds equal outfits into one entry, so a final size of 7 proves that no two
    // outfits wear the same parts.
    std::set<std::set<GameObject*>> looks;
    for (size_t i = 0; i < player->skins().size(); ++i) {
        SCOPED_TRACE(i);
        const auto& s = player->skins()[i];
        ASSERT_FALSE(s.clothes.empty());
        // Everything is switched off first. Otherwise clothes left on by the previous outfit could
        // hide that WeaponChange failed to switch on a shared part.
        for (auto& other : player->skins())
            for (GameObject* part : other.clothes) part->SetActive(false);
        player->SetCurrentSkin(static_cast<int>(i));
        // SetCurrentSkin is followed by WeaponChange before anything is checked; the pair together
        // applies clothes, animation values and detection radius.
        player->WeaponChange();
        for (GameObject* part : s.clothes) {
            EXPECT_TRUE(part->activeInHierarchy()) << part->name;
            EXPECT_NE(part->GetComponent<MeshRenderer>(), nullptr);
        }
        EXPECT_FLOAT_EQ(player->anim()->GetFloat("FireRate"), s.fireRate);
        // Walk animation is scaled against a pace of 5 units per second: an outfit moving at 5
        // plays at 1, one moving at 6 would play at 1.2.
        EXPECT_FLOAT_EQ(player->anim()->GetFloat("Speed"), s.speedMove / 5);
        EXPECT_FLOAT_EQ(player->enemyTrigger()->radius(), s.range);
        looks.insert(std::set<GameObject*>(s.clothes.begin(), s.clothes.end()));
    }
    EXPECT_EQ(looks.size(), 7u);
}

TEST_F(PlayerTest, StoredOutfitOutsideTheListWearsTheFirstOutfit) {
    // The list has seven outfits, 0 to 6, so 42 is out of range. The archer must still be dressed,
    // and the log has to name the rejected number.
    Load(kCourtyardLevel, 42);
    EXPECT_EQ(player->currentSkin(), 0);
    EXPECT_TRUE(h.LogContains("stored outfit 42"));
    for (GameObject* part : player->skins()[0].clothes) EXPECT_TRUE(part->activeInHierarchy());
}

// ---- Walking and facing

TEST_F(PlayerTest, WalksWithTheStickAtTheOutfitSpeed) {
    // Two outfits, so that a walking speed fixed in code rather than taken from the outfit would
    // fail for one of them if their paces differ.
    for (int outfit : {0, 5}) {
        SCOPED_TRACE(outfit);
        Load(kCourtyardLevel, outfit);
        Fight();
        Vector3 before = Pos();
        Hold({1, 0});
        // The drag in Hold already ran one walking frame. With these 29 that makes 30 frames of
        // 1/30 s, one second, so the distance covered equals the speed.
        h.Step(29);  // 30 frames of walking
        float speed = player->CurrentOutfit().speedMove;
        EXPECT_NEAR(Pos().x - before.x, speed, 1e-3f);
        EXPECT_NEAR(Pos().z - before.z, 0, 1e-3f);
        EXPECT_NEAR(Pos().y, before.y, 1e-3f);
        ExpectNear(Archer()->forward(), {1, 0, 0}, 1e-4f);
        EXPECT_TRUE(player->anim()->GetBool("Moving"));
        EXPECT_TRUE(player->movementEffect()->isEmitting());
        // Screen up is world +z.
        h.MoveTo(kStickAt + Vector2(0, 40));
        // The move itself runs a frame, so the new facing can be checked without another step: the
        // archer turns at once rather than gradually.
        ExpectNear(Archer()->forward(), {0, 0, 1}, 1e-4f);
        h.Release(kStickAt);
    }
}

TEST_F(PlayerTest, ReleasingTheStickStopsTheArcherAndKeepsItsRotation) {
    Load(kCourtyardLevel);
    Fight();
    Hold(glm::normalize(Vector2(-1, 1)));
    h.Step(10);
    Quaternion facing = Archer()->rotation();
    // Taken before the release, so the last check can show that stopping adds one write of Moving
    // and the fifteen idle frames after it add none.
    int movingSets = Count("\"anim.param\"", "\"name\":\"Moving\"");
    h.Release(kStickAt);
    EXPECT_EQ(Flat(player->moveDirection()), Vector2(0.0f));
    EXPECT_FALSE(player->anim()->GetBool("Moving"));
    EXPECT_FALSE(player->movementEffect()->isEmitting());
    Vector3 stopped = Pos();
    h.Step(15);
    EXPECT_NEAR(glm::length(Pos() - stopped), 0, 1e-4f);
    // A quaternion and its negative describe the same rotation, hence the absolute value of the
    // dot product.
    EXPECT_NEAR(std::abs(glm::dot(Archer()->rotation(), facing)), 1, 1e-6f);
    EXPECT_EQ(Count("\"anim.param\"", "\"name\":\"Moving\""), movingSets + 1);
}

TEST_F(PlayerTest, FacesItsTargetWhileWalkingElsewhereAndItsWayOnceTheTargetIsGone) {
    Load(kCourtyardLevel);
    Fight();
    // A bare object is enough, since the archer needs a transform to aim at. It stands still,
    // which keeps the expected direction easy to compute.
    GameObject* zombie = GameObject::Create("zombieStandIn");
    zombie->transform()->SetPosition(Pos() + Vector3(0, 1.5f, 6));
    player->Target(zombie->transform(), TargetAction::Add);  // as the detection sphere reports it
    Vector3 before = Pos();
    Hold({1, 0});
    h.Step(4);
    // Taken before the last step because the archer turns from where it stood at the start of the
    // frame. One frame of walking shifts the direction by about 0.03, well beyond the tolerance
    // used below.
    Vector3 from = Pos();
    h.Step();
    // Six walking frames at 5 units per second cover 1.0, which shows that aiming at the target
    // does not bend the path.
    EXPECT_GT(Pos().x - before.x, 0.9f);
    Vector3 toTarget = glm::normalize(zombie->transform()->position() - from);
    ExpectNear(Archer()->forward(), toTarget, 2e-3f);
    // The target is 1.5 higher and about 6 away, so the vertical part is near 0.24. Flattening the
    // direction would make it 0.
    EXPECT_GT(toTarget.y, 0.1f);  // the vertical part is kept
    Destroy(zombie);
    // With the target gone the stick is still held to the right, so the archer turns back to its
    // walking direction.
    h.Step(2);
    EXPECT_FALSE(player->tEnemy());
    ExpectNear(Archer()->forward(), {1, 0, 0}, 1e-4f);
}

TEST_F(PlayerTest, WalkingOffTheCausewayKeepsItsSpeedAndDiesOnceBelowMinusThree) {
    Load(kCausewayLevel);
    Fight();
    Hold({1, 0});
    // Walks until the ground ends, with a limit of three seconds so that a blocked path fails the
    // test and does not hang it.
    ASSERT_TRUE(h.StepUntil([&] { return !player->controller()->isGrounded(); }, 3));
    Quaternion facing = Archer()->rotation();
    h.MoveTo(kStickAt + Vector2(0, 40));  // steering in the air changes nothing
    // Sampled after the steering attempt, so each later frame is compared with the one before it
    // and not with the moment of leaving the edge.
    float lastX = Pos().x, lastVy = player->moveDirection().y;
    int airFrames = 0;
    // The cap of 90 frames is three seconds of falling. Death switches the object off, which is
    // what normally ends the loop.
    while (player->gameObject()->activeSelf() && airFrames < 90) {
        h.Step();
        ++airFrames;
        // The frame in which the archer dies is left out of the motion checks, which describe a
        // living archer in free fall.
        if (!player->gameObject()->activeSelf()) break;
        // In the air the sideways speed stays at 5 units per second, about 0.167 a frame, while
        // gravity of 10 takes about 0.333 off the vertical speed each frame.
        EXPECT_NEAR(Pos().x - lastX, 5.0f / 30.0f, 1e-4f);
        EXPECT_NEAR(player->moveDirection().y - lastVy, -10.0f / 30.0f, 1e-4f);
        EXPECT_NEAR(std::abs(glm::dot(Archer()->rotation(), facing)), 1, 1e-6f);
        lastX = Pos().x;
        lastVy = player->moveDirection().y;
    }
    EXPECT_TRUE(player->death());
    EXPECT_FALSE(player->gameObject()->activeSelf());
    EXPECT_LT(Pos().y, -3);
    EXPECT_GT(Pos().y, -3.6f);  // the frame it passed the line
    EXPECT_EQ(gc->gameState(), GameState::GAMEOVER);
    // Dying again or being hit after death must not announce a second game over, which the trace
    // count checks.
    player->Die();
    player->Damage(10);
    h.Step(5);
    EXPECT_EQ(GameOvers(), 1);
}

// The bar faces the camera's picture plane: level and square to the screen wherever the archer stands
// and whichever way it turns.
TEST_F(PlayerTest, HealthCanvasTurnsToTheCameraAndStaysLevel) {
    Load(kCourtyardLevel);
    Fight();
    Hold({1, 1});
    h.Step(20);
    h.Release(kStickAt);
    h.StepSeconds(3);  // the camera settles behind the archer
    Transform* cam = Camera::main()->transform();
    // The bar looks against the camera's viewing direction, not at the camera's position, so its
    // angle does not depend on where the archer is on screen.
    ExpectNear(player->healthCanvas()->forward(), -cam->forward(), 1e-3f);
    // A right axis with no vertical part means the bar has no roll.
    EXPECT_NEAR(player->healthCanvas()->right().y, 0, 1e-3f);
}

// The archer's object is switched off at its death; a body in its outfit falls in its place and stays.
TEST_F(PlayerTest, TheDeadArchersBodyFallsWhereItStoodInItsOutfitAndStays) {
    Load(kCourtyardLevel);
    Fight();
    const Vector3 at = player->transform()->position();
    // The body exists beforehand and stays inactive until death, when it takes over the archer's
    // position.
    GameObject* body = player->deadBody();
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(body->activeSelf());
    player->Damage(1000);
    EXPECT_FALSE(player->gameObject()->activeSelf());
    ASSERT_TRUE(body->activeSelf());
    EXPECT_LT(Math::Distance(body->transform()->position(), at), 1e-4f);
    // Depth-first search by name through the body's own hierarchy. It is a std::function because a
    // lambda with a deduced type cannot call itself by name.
    std::function<const Transform*(const Transform*, const std::string&)> find = [&](const Transform* t, const std::string& name) -> const Transform* {
        for (const Transform* c : t->children()) {
            if (c->gameObject()->name == name) return c;
            if (const Transform* f = find(c, name)) return f;
        }
        return nullptr;
    };
    // Parts are matched by name because the body is a separate hierarchy from the archer that wore
    // them.
    for (const GameObject* worn : player->skins()[static_cast<size_t>(player->currentSkin())].clothes) {
        const Transform* part = find(body->transform(), worn->name);
        ASSERT_NE(part, nullptr) << worn->name;
        EXPECT_TRUE(part->gameObject()->activeSelf()) << "wears " << worn->name;
    }
    h.StepSeconds(2);
    // The body's up axis is at right angles to the world's, within about 3 degrees.
    EXPECT_NEAR(glm::dot(body->transform()->up(), Vector3(0, 1, 0)), 0, 0.05f) << "lying on the ground";
    EXPECT_TRUE(body->activeSelf()) << "it stays";
}

// ---- Hits, pickups and healing

TEST_F(PlayerTest, HealthPickupHealsFifteenWithoutClampAndIsConsumedAtFullHealth) {
    Load(kCourtyardLevel);
    // 95 + 15 gives 110: health may pass 100, and the bar then counts as full. The hit of 10
    // brings it back to exactly 100, the case the second pickup needs.
    player->SetHealth(95);
    Drop(templates::kHealth, Pos());
    h.Step(2);
    EXPECT_FLOAT_EQ(player->health(), 110);
    EXPECT_GE(player->healthValue()->fillAmount, 1);
    EXPECT_EQ(Alive(templates::kHealth), 0);
    EXPECT_EQ(Sounds("Heal"), 1);
    player->Damage(10);  // protection 1
    EXPECT_FLOAT_EQ(player->health(), 100);
    EXPECT_FLOAT_EQ(player->healthValue()->fillAmount, 1);

    // At 100 the pickup adds nothing, yet it still disappears, plays its sound and shows the
    // effect.
    Drop(templates::kHealth, Pos());
    h.Step(2);
    EXPECT_FLOAT_EQ(player->health(), 100);
    EXPECT_EQ(Alive(templates::kHealth), 0);
    EXPECT_EQ(Sounds("Heal"), 2);
    EXPECT_TRUE(player->healingEffect()->isPlaying());
}

TEST_F(PlayerTest, CoinPickupCreditsTheBalanceAndTheBattleCount) {
    Load(kCourtyardLevel);
    int balance = ProfileManager::instance()->CoinsCount();
    Drop(templates::kCoin, Pos());
    h.Step(2);
    EXPECT_EQ(ProfileManager::instance()->CoinsCount(), balance + 1);
    // The default of -1 tells a missing entry from a stored balance, so this proves the coin was
    // saved and not merely counted in memory.
    EXPECT_EQ(ProtectedPrefs::GetInt("mob.ads.activityHandler", -1), balance + 1);
    EXPECT_EQ(gc->CoinsAbserb(), 1);
    EXPECT_EQ(Alive(templates::kCoin), 0);
    EXPECT_EQ(Sounds("Pickup"), 1);
}

TEST_F(PlayerTest, OtherTriggersAreNeitherTakenNorDestroyed) {
    Load(kCourtyardLevel);
    GameObject* other = GameObject::Create("someTrigger");
    // A trigger that overlaps the archer but carries a foreign tag: pickups are told apart by more
    // than mere contact.
    other->tag = "Enemy";
    auto* trigger = other->AddComponent<SphereCollider>();
    trigger->isTrigger = true;
    other->transform()->SetPosition(Pos() + Vector3(0, 0.5f, 0));
    h.Step(2);
    EXPECT_FALSE(other->destroyed());
    EXPECT_FLOAT_EQ(player->health(), 100);
    EXPECT_EQ(gc->CoinsAbserb(), 0);
}

TEST_F(PlayerTest, HitsAreScaledByProtectionLeaveBloodAndBuzzWhenHapticsExist) {
    // Installed before the scene loads, so that the recorder is in place when the archer is
    // created.
    test::RecordingHaptics* haptics = test::InstallRecordingHaptics(h.engine());
    Load(kCourtyardLevel, 3);
    ASSERT_TRUE(player->vibration());
    player->Damage(10);
    // Protection multiplies the damage, so a smaller value protects better: 0.8 would turn a hit
    // of 10 into a loss of 8.
    EXPECT_FLOAT_EQ(player->health(), 100 - 10 * player->CurrentOutfit().protection);
    EXPECT_FLOAT_EQ(player->healthValue()->fillAmount, player->health() / 100);
    EXPECT_EQ(haptics->played, std::vector<HapticType>{HapticType::Selection});
    ASSERT_EQ(Alive(templates::kBloodEffect), 1);
    ExpectNear(Roots(templates::kBloodEffect)[0]->transform()->position(), Pos() + Vector3(0, 1.5f, 0), 1e-5f);
}

TEST_F(PlayerTest, DesktopArcherPlaysNoHaptics) {
    Load(kCourtyardLevel);
    EXPECT_FALSE(player->vibration());
    player->Damage(5);
    EXPECT_EQ(Count("\"haptic\"", "kind"), 0);
}

TEST_F(PlayerTest, LastHitKillsOnceAndAHitAtNoHealthChangesNothing) {
    Load(kCourtyardLevel);
    // The first outfit has protection 1, so 99 leaves 1 health and the archer lives. The next 5
    // takes it to -4, which is not clamped to 0.
    player->Damage(99);
    EXPECT_FALSE(player->death());
    player->Damage(5);
    EXPECT_TRUE(player->death());
    EXPECT_FLOAT_EQ(player->health(), -4);
    EXPECT_FALSE(player->gameObject()->activeSelf());
    EXPECT_EQ(gc->gameState(), GameState::GAMEOVER);
    // Counted after the killing hit, so a further hit that still spawned blood would be noticed.
    int blood = Alive(templates::kBloodEffect);
    player->Damage(50);
    EXPECT_FLOAT_EQ(player->health(), -4);
    EXPECT_EQ(Alive(templates::kBloodEffect), blood);
    h.Step(2);
    EXPECT_EQ(GameOvers(), 1);
}

TEST_F(PlayerTest, HealingPowerUpAddsBelowFullAndAlwaysShowsItself) {
    Load(kCourtyardLevel);
    player->SetHealth(50);
    // Below 100 the full amount is added, 50 + 70 = 120. The second call starts at 120 and adds
    // nothing, but sound and effect run both times.
    player->Healing(70);
    EXPECT_FLOAT_EQ(player->health(), 120);
    player->Healing(30);
    EXPECT_FLOAT_EQ(player->health(), 120);
    EXPECT_EQ(Sounds("Heal"), 2);
    EXPECT_TRUE(player->healingEffect()->isPlaying());
}

// ---- Power-ups

TEST_F(PlayerTest, SpecialArrowsClampFactorAndRange) {
    Load(kCourtyardLevel);
    struct Case {
        bool ice;
        float factor, range;
        BowType type;
        float wantFactor, wantRange;
    };
    // Factor and range are each held within 1 to 10. The first two rows cross both limits in
    // opposite directions, 0.5 to 1 with 25 to 10, then 20 to 10 with 0.2 to 1; the third lies
    // inside and passes unchanged.
    const Case cases[] = {{true, 0.5f, 25, BowType::Ice, 1, 10},
                          {false, 20, 0.2f, BowType::Fire, 10, 1},
                          {true, 3, 4, BowType::Ice, 3, 4}};
    for (const Case& c : cases) {
        if (c.ice)
            player->IceBow(c.factor, c.range);
        else
            player->FireBow(c.factor, c.range);
        EXPECT_EQ(player->bowType(), c.type);
        EXPECT_FLOAT_EQ(player->damageFactor(), c.wantFactor);
        EXPECT_FLOAT_EQ(player->rangeBow(), c.wantRange);
    }
    gc->playerReset.Invoke(gc->Current().playerSpawnPoint);  // a reset drops the loaded arrow
    EXPECT_EQ(player->bowType(), BowType::Normal);
    EXPECT_FLOAT_EQ(player->damageFactor(), 1);
    EXPECT_FLOAT_EQ(player->rangeBow(), 1);
}

TEST_F(PlayerTest, MineTypeOneFreezesEveryOtherTypeExplodes) {
    Load(kCourtyardLevel);
    struct Case {
        int type;
        const char* mine;
    };
    // Type 7 stands for an unlisted number: whatever is not 1 falls through to the explosive mine.
    const Case cases[] = {{1, templates::kFreezeMine}, {0, templates::kExplosiveMine}, {7, templates::kExplosiveMine}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        int freeze = Alive(templates::kFreezeMine), explosive = Alive(templates::kExplosiveMine);
        player->PlantMine(3, c.type);
        // Comparing pointers is enough here, as the table holds the template constant itself.
        bool frozen = c.mine == templates::kFreezeMine;
        EXPECT_EQ(Alive(templates::kFreezeMine), freeze + (frozen ? 1 : 0));
        EXPECT_EQ(Alive(templates::kExplosiveMine), explosive + (frozen ? 0 : 1));
    }
    EXPECT_EQ(Count("\"instantiate\"", templates::kExplosiveMine), 2);
    player->PlantBomb(50, 3);
    EXPECT_EQ(Alive(templates::kBomb), 1);
    // Three mines and one bomb share the same planting sound.
    EXPECT_EQ(Sounds("Plant"), 4);
    ExpectNear(Roots(templates::kBomb)[0]->transform()->position(), Pos() + Vector3(0, 1, 0), 1e-5f);
    ExpectNear(Roots(templates::kFreezeMine)[0]->transform()->position(), Pos() + Vector3(0, 0.1f, 0), 1e-5f);
}

// ---- Victory

TEST_F(PlayerTest, WinTurnsTheArcherHidesItsBarAndPullsCoinsWithinTwelveUnits) {
    Load(kCourtyardLevel);
    // One coin on either side of the limit of 12 units. Both lie straight ahead on the ground
    // plane, so the offset is the distance.
    GameObject* near = Drop(templates::kCoin, Pos() + Vector3(0, 0, 11));
    GameObject* far = Drop(templates::kCoin, Pos() + Vector3(0, 0, 13));
    h.Step();
    gc->playerWin.Invoke();
    // Checked without a step in between: the turn, the hidden bar and the choice of coins all
    // happen inside the event call.
    ExpectNear(Archer()->forward(), {0, 0, -1}, 1e-5f);
    EXPECT_FALSE(player->healthCanvas()->gameObject()->activeSelf());
    EXPECT_FALSE(player->archery()->activeSelf());
    EXPECT_EQ(Count("\"instantiate\"", templates::kVictoryEffect), 1);
    EXPECT_EQ(Sounds("Win"), 1);
    // An enabled Coin component marks a coin in flight; one lying on the ground has it switched
    // off.
    EXPECT_TRUE(near->GetComponent<Coin>()->enabled());
    EXPECT_FALSE(far->GetComponent<Coin>()->enabled());
    Vector3 farAt = far->transform()->position();
    ASSERT_TRUE(h.StepUntil([&] { return gc->CoinsAbserb() == 1; }, 5));
    h.Step();
    EXPECT_EQ(Alive(templates::kCoin), 1);
    // Exact equality is intended, since a coin out of reach must not move at all.
    EXPECT_EQ(far->transform()->position(), farAt);
    EXPECT_FALSE(player->death());
    EXPECT_FLOAT_EQ(player->health(), 100);
}

TEST_F(PlayerTest, CoinFlightClosesTwiceTheFrameTimeOfTheGapEachFrame) {
    Load(kCourtyardLevel);
    GameObject* coin = Drop(templates::kCoin, Pos() + Vector3(6, 0, 0));
    h.Step();
    coin->GetComponent<Coin>()->Abserb(Archer());
    Vector3 before = coin->transform()->position();
    h.Step();
    // With a gap of 6 and a frame of 1/30 s, the first step covers 6 * 2/30 = 0.4 and leaves 5.6.
    // Steps shrink as the gap does, so the flight slows down near the archer.
    Vector3 expected = before + (Pos() - before) * (2.0f / 30.0f);
    ExpectNear(coin->transform()->position(), expected, 1e-4f);
}

TEST_F(PlayerTest, DanceAfterAWinIsAlwaysOneToFour) {
    Load(kCourtyardLevel);
    std::set<float> seen;
    // The dance is drawn at random. With four equally likely values, 200 draws leave practically
    // no chance of missing one, and the exact set also rules out 0 and 5.
    for (int i = 0; i < 200; ++i) {
        gc->playerWin.Invoke();
        seen.insert(player->anim()->GetFloat("Dance"));
    }
    EXPECT_EQ(seen, (std::set<float>{1, 2, 3, 4}));
}

TEST_F(PlayerTest, DestroyedArcherLeavesTheControllersLists) {
    Load(kCourtyardLevel);
    Destroy(player->gameObject());
    // The frame lets the destruction finish before the listeners are counted.
    h.Step();
    EXPECT_EQ(gc->playerWin.Count(), 0);
    EXPECT_EQ(gc->playerReset.Count(), 0);
    // Raising the event with no listeners left must do nothing; a stale entry would call into the
    // destroyed archer.
    gc->playerWin.Invoke();
}

TEST(ArcherAssemblyTest, OutfitNamingAPartTheModelLacksStopsWithTheField) {
    test::Harness h;
    std::string error;
    // The scene is built by this function instead of being loaded by name, so the outfits can be
    // supplied by hand. The exception is caught inside it and its text kept for the checks.
    h.LoadScene([&] {
        OutfitDef good{"plain", 1, 5, 25, 1, 8, {"Hood"}};
        OutfitDef bad{"typo", 1, 5, 25, 1, 8, {"Crown2", "Cape9"}};
        try {
            BuildArcher({good, bad}, nullptr);
        } catch (const DataError& e) {
            error = e.what();
        }
    });
    // Both indexes count from zero. Crown2 at clothes[0] is accepted, so the message has to point
    // at the second part of the second outfit.
    EXPECT_NE(error.find("outfits.json: outfits[1].clothes[1]"), std::string::npos) << error;
    EXPECT_NE(error.find("Cape9"), std::string::npos) << error;
}

}  // namespace
