// SPDX-License-Identifier: MIT
// The archer's automatic shooting: the detection sphere and the target list, the choice of the
// target, the firing routine and the shooting clip's events, special arrows, the arrow pool, and
// the arrow's flight and touch rule.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "game/battle/GameController.h"
#include "game/content/Layers.h"
#include "game/enemies/Enemy.h"
#include "game/player/Bow.h"
#include "game/player/PlayerController.h"
#include "game/profile/GameSetup.h"
#include "game/profile/ProtectedPrefs.h"
#include "game/scenes/EnemyBuilder.h"
#include "game/scenes/PlayerTemplates.h"
#include "platform/animation.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "support/GameControllerProbe.h"
#include "support/Harness.h"
#include "support/RecordingHaptics.h"

namespace {

constexpr int kCourtyardLevel = 0;  // open floor ahead of the archer, which faces +z

class TargetingTest : public ::testing::Test {
protected:
    test::Harness h{{.registerGameContent = true}};
    GameController* gc = nullptr;
    PlayerController* player = nullptr;

    void SetUp() override {
        // Level and skin are set ahead of LoadScene, so whatever the scene reads while starting
        // already finds them.
        ProtectedPrefs::SetInt("activityplay", kCourtyardLevel);
        if (GameSetup::instance()) GameSetup::instance()->SetCurrentSkin(0);
        h.LoadScene("main");
        gc = test::Harness::FindComponent<GameController>();
        player = test::Harness::FindComponent<PlayerController>();
        // A failed ASSERT in SetUp makes gtest skip the test body, so the tests can use player
        // without checking it again.
        ASSERT_NE(player, nullptr);
        h.Step(3);
        // The fight without waves: the archer stands, nothing spawns.
        gc->StartLevel();
        // A wave arriving in mid-test would put further zombies into the list and upset the
        // expected target, list sizes and collider counts.
        GameControllerProbe::SetWaveCountdown(*gc, 1000);
        h.Step();
    }

    Vector3 Pos() const { return player->transform()->position(); }
    // Reads the animator's flag, not the progress of the clip. Removing the last target clears it
    // within the Target call, while setting it waits for the firing routine, so a test must step
    // before it can expect true.
    bool Shooting() const { return player->anim()->GetBool("Shooting"); }

    // A body tagged "Enemy" with the zombie's collider and no zombie behaviour.
    static GameObject* StandIn(Vector3 at, float radius = 0.5f) {
        GameObject* o = GameObject::Create("standIn");
        o->tag = "Enemy";
        o->SetLayer(layers::kEnemy);
        auto* c = o->AddComponent<CapsuleCollider>();
        c->SetRadius(radius);
        c->SetHeight(1.9f);
        // Half the height of 1.9, so the capsule reaches from the object's position up to 1.9
        // above it, and `at` is the point where the feet stand.
        c->SetCenter({0, 0.95f, 0});
        o->transform()->SetPosition(at);
        return o;
    }
    // A transform tagged "Enemy" without a collider: only direct Target calls see it.
    static Transform* Marker(Vector3 at) {
        // Having no collider, a marker brings no enter or leave report and stops no arrow. Tests
        // use it to keep the list filled, so that BowDisable launches, without disturbing the
        // flight being measured.
        GameObject* o = GameObject::Create("marker");
        o->tag = "Enemy";
        o->transform()->SetPosition(at);
        return o->transform();
    }
    // A zombie as the controller spawns it.
    Enemy* Spawn(const std::string& kind, Vector3 at) {
        GameObject* o = Instantiate(Template{kind}, at, Math::Identity());
        auto* e = o->GetComponent<Enemy>();
        e->Controller(gc);
        GameControllerProbe::AddEnemy(*gc, o->transform());
        return e;
    }
    // Launches an arrow by hand and puts it inside `zombie` at the launch height, flying +z, so
    // that it touches that zombie in the next contact pass.
    Bow* ArrowInto(Enemy* zombie) {
        // Something must already be in the target list, or Release launches nothing and the null
        // is handed on to the caller. The arrow leaves the launch point here, so a later Release
        // cannot mistake it for its own.
        Bow* arrow = Release();
        if (arrow)
            arrow->transform()->SetPositionAndRotation(zombie->transform()->position() + Vector3(0, 1.25f, 0),
                                                       Math::Identity());
        return arrow;
    }
    // Where that arrow will be when it touches: one frame of flight further.
    static Vector3 TouchPoint(Bow* arrow) {
        // force is a speed in units per second and a step lasts 1/30 second: a force of 300 gives
        // 10 units a frame.
        return arrow->transform()->position() + arrow->transform()->forward() * (arrow->force / 30);
    }
    static GameObject* Solid(Vector3 at, Vector3 size, int layer, std::string tag = "Untagged", bool trigger = false) {
        GameObject* o = GameObject::Create("solid");
        o->tag = std::move(tag);
        o->SetLayer(layer);
        auto* box = o->AddComponent<BoxCollider>();
        box->SetSize(size);
        box->isTrigger = trigger;
        o->transform()->SetPosition(at);
        return o;
    }
    // Arrows waiting in the pool stay alive but inactive. With activeOnly false they are counted
    // too, which tells how many arrows were ever made rather than how many are flying.
    static std::vector<Bow*> Arrows(bool activeOnly = true) {
        std::vector<Bow*> out;
        for (auto& o : engine::Engine::Current().objects())
            if (!o->destroyed() && (!activeOnly || o->activeSelf()))
                if (Bow* b = o->GetComponent<Bow>()) out.push_back(b);
        return out;
    }
    // The count runs over the whole play history, so a test compares totals and not the sounds of
    // its last step.
    static int Sounds(std::string_view clip) {
        int n = 0;
        for (const auto& p : engine::AudioSystem::Find()->played()) n += p.clip == clip;
        return n;
    }
    // One release by hand, with the shooting clip held so that it launches nothing by itself.
    Bow* Release() {
        // The animator stays disabled afterwards, so for the rest of the test arrows come from
        // further calls of Release and not from the clip.
        player->anim()->SetEnabled(false);
        player->BowDisable();
        // The new arrow is recognised by its place: it still lies on the launch point because no
        // frame has moved it. An earlier arrow that has not moved off would match as well, so
        // between two releases a test must step, move the arrow or move the launch point. Null
        // means that nothing was launched, as with an empty target list.
        auto arrows = Arrows();
        for (Bow* b : arrows)
            if (b->player == player && glm::distance(b->transform()->position(), player->archery()->transform()->position()) < 1e-4f)
                return b;
        return nullptr;
    }
};

// ---- The target list and the choice of the target

TEST_F(TargetingTest, ZombieEnteringAnEmptyListIsTargetedAtOnceAndShotAtOneFrameLater) {
    GameObject* z = StandIn(Pos() + Vector3(0, 0, 5));
    // This step lets the sphere report the capsule, and the report itself chooses the target. The
    // firing routine takes it up on the following frame, hence the second step below.
    h.Step();
    ASSERT_EQ(player->enemyTargets().size(), 1u);
    EXPECT_EQ(player->tEnemy().Get(), z->transform());
    EXPECT_FALSE(Shooting());
    h.Step();
    EXPECT_TRUE(Shooting());
}

TEST_F(TargetingTest, LastZombieLeavingClearsTheTargetAndStopsShootingInTheSameStep) {
    GameObject* z = StandIn(Pos() + Vector3(0, 0, 5));
    h.Step(2);
    ASSERT_TRUE(Shooting());
    // The body stays inside the sphere, so no new enter report follows and the list remains empty
    // until the Add below.
    player->Target(z->transform(), TargetAction::Remove);
    EXPECT_FALSE(player->tEnemy());
    EXPECT_FALSE(Shooting());

    // Back before the routine's wait is over: shot at only once the wait ends.
    player->Target(z->transform(), TargetAction::Add);
    // Two steps are enough to start shooting when no wait is running, as the test above shows, so
    // a flag still false here proves that the earlier wait goes on.
    h.Step(2);
    EXPECT_FALSE(Shooting());
    // fireRate is the length of the wait in seconds. Part of it has already passed, so one full
    // wait is enough as the limit.
    ASSERT_TRUE(h.StepUntil([&] { return Shooting(); }, player->CurrentOutfit().fireRate));

    // Walking out of the sphere does the same through the sphere's leave report.
    z->transform()->SetPosition(Pos() + Vector3(0, 0, 30));
    h.Step();
    EXPECT_TRUE(player->enemyTargets().empty());
    EXPECT_FALSE(player->tEnemy());
    EXPECT_FALSE(Shooting());
}

// The sphere empties during the firing routine's wait and a zombie comes in before the wait is
// over: the archer faces it at once and shoots only when the wait ends.
TEST_F(TargetingTest, AZombieEnteringTheSphereDuringTheCooldownIsFacedAtOnceAndShotWhenTheWaitEnds) {
    const float cooldown = player->CurrentOutfit().fireRate;
    GameObject* first = StandIn(Pos() + Vector3(0, 0, 5));
    h.Step(2);
    ASSERT_TRUE(Shooting());
    // Shooting turned true in the step just made, so the wait is counted from this moment.
    const float waitStarted = Time::time();
    first->transform()->SetPosition(Pos() + Vector3(0, 0, 30));
    h.Step();
    ASSERT_TRUE(player->enemyTargets().empty());
    ASSERT_FALSE(Shooting());
    GameObject* second = StandIn(Pos() + Vector3(5, 0, 0));
    h.Step();
    ASSERT_EQ(player->tEnemy().Get(), second->transform());
    float shotAt = -1;
    // The time is taken inside the condition, at the very step where the flag turns true. The
    // limit is half a second longer than the wait, so a late shot fails on the measured time below
    // and not on the search.
    ASSERT_TRUE(h.StepUntil([&] {
        if (Shooting()) shotAt = Time::time();
        return Shooting();
    }, cooldown + 0.5f));
    // One and a half frames of tolerance, because the end of the wait can only be seen on a frame
    // boundary.
    EXPECT_NEAR(shotAt - waitStarted, cooldown, 1.5f / 30);
    // The archer began facing +z and the second zombie stands on +x. A dot product above 0.95
    // means that it has turned to within about 18 degrees of it.
    EXPECT_GT(glm::dot(player->transform()->forward(), Vector3(1, 0, 0)), 0.95f) << "turned to it while waiting";
}

TEST_F(TargetingTest, OnlyZombiesJoinTheListAndAZombieWithoutBehaviourStillDoes) {
    // Both boxes lie well inside the sphere, one solid and one a trigger, so if they stay out of
    // the list it is because of what they are and not because of their distance.
    Solid(Pos() + Vector3(2, 1, 2), Vector3(1), layers::kWall);
    Solid(Pos() + Vector3(-2, 0.5f, 2), Vector3(1), layers::kPickup, "Coin", true);
    h.Step();
    EXPECT_TRUE(player->enemyTargets().empty());
    StandIn(Pos() + Vector3(0, 0, 6));
    h.Step();
    EXPECT_EQ(player->enemyTargets().size(), 1u);
}

TEST_F(TargetingTest, NearestIsChosenAndAmongEqualDistancesTheFirstAdded) {
    struct Case {
        std::vector<Vector3> offsets;
        size_t expected;
    };
    // In the first case the distances are 6, 3 and about 5.7, so index 1 wins. In the other two
    // every distance is 3 and index 0 wins, even where that zombie stands behind the archer and
    // another in front.
    const std::vector<Case> cases = {
        {{{0, 0, 6}, {0, 0, 3}, {4, 0, 4}}, 1},
        {{{3, 0, 0}, {-3, 0, 0}}, 0},
        {{{0, 0, -3}, {0, 0, 3}, {3, 0, 0}}, 0},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        std::vector<Transform*> added;
        for (Vector3 off : cases[i].offsets) {
            added.push_back(Marker(Pos() + off));
            player->Target(added.back(), TargetAction::Add);
        }
        EXPECT_EQ(player->tEnemy().Get(), added[cases[i].expected]);
        // The fixture is shared by the cases, so the list has to be emptied or these markers would
        // compete in the next case.
        for (Transform* t : added) player->Target(t, TargetAction::Remove);
        EXPECT_TRUE(player->enemyTargets().empty());
    }
}

// A dying zombie leaves the list in its own call, before its removal completes with the frame.
TEST_F(TargetingTest, ADyingZombieLeavesTheListAtOnceAndTheLastOneStopsTheShooting) {
    Enemy* near = Spawn("zombie", Pos() + Vector3(0, 0, 4));
    Enemy* far = Spawn("zombie", Pos() + Vector3(0, 0, 7));
    h.Step(2);
    ASSERT_EQ(player->tEnemy().Get(), near->transform());
    ASSERT_TRUE(Shooting());
    // No step follows either Die call, so the checks see what the call itself does. The first
    // death must pass the target on without interrupting the shooting, and the second must end it.
    near->Die();
    ASSERT_EQ(player->enemyTargets().size(), 1u);
    EXPECT_EQ(player->tEnemy().Get(), far->transform());
    EXPECT_TRUE(Shooting());
    far->Die();
    EXPECT_TRUE(player->enemyTargets().empty());
    EXPECT_FALSE(player->tEnemy());
    EXPECT_FALSE(Shooting());
}

// Killed on its way into the sphere: its entry goes with it at the end of the frame.
TEST_F(TargetingTest, AZombieKilledAsItEntersTheSphereLeavesNoEntryBehind) {
    Enemy* e = Spawn("zombie", Pos() + Vector3(0, 0, 25));
    // With its agent off the zombie does not walk, and stays where the test puts it.
    e->agent()->SetEnabled(false);
    h.Step();
    ASSERT_TRUE(player->enemyTargets().empty());
    // It dies while still outside and unlisted, so Die has no entry to take out. The move into the
    // sphere comes before the frame ends, which lets the enter report and the removal fall into
    // the same step.
    e->Die();
    e->transform()->SetPosition(Pos() + Vector3(0, 0, 4));
    h.Step();
    EXPECT_TRUE(player->enemyTargets().empty());
    EXPECT_FALSE(player->tEnemy());
    // Two more steps are what a listed zombie needs to be shot at, so an entry left behind would
    // show here.
    h.Step(2);
    EXPECT_FALSE(Shooting());
}

TEST_F(TargetingTest, TheTargetStaysUntilTheListChangesOrTheArcherIsHit) {
    Transform* far = Marker(Pos() + Vector3(0, 0, 6));
    Transform* other = Marker(Pos() + Vector3(0, 0, 8));
    player->Target(far, TargetAction::Add);
    player->Target(other, TargetAction::Add);
    ASSERT_EQ(player->tEnemy().Get(), far);
    // Now 2 away against 6 for the current target, yet the choice is not made again from frame to
    // frame. Damage makes it again, and then the nearer one wins.
    other->SetPosition(Pos() + Vector3(0, 0, 2));
    h.Step(3);
    EXPECT_EQ(player->tEnemy().Get(), far);
    player->Damage(1);
    EXPECT_EQ(player->tEnemy().Get(), other);
}

TEST_F(TargetingTest, AZombieReportedTwiceLeavesWithOneRemove) {
    Transform* a = Marker(Pos() + Vector3(0, 0, 4));
    Transform* b = Marker(Pos() + Vector3(0, 0, 6));
    player->Target(a, TargetAction::Add);
    player->Target(b, TargetAction::Add);
    player->Target(a, TargetAction::Add);
    // The list does not filter duplicates: it holds a, b, a. One Remove takes out both entries of
    // a, leaving b alone, so a single leave report is enough however often a zombie was reported.
    ASSERT_EQ(player->enemyTargets().size(), 3u);
    player->Target(a, TargetAction::Remove);
    ASSERT_EQ(player->enemyTargets().size(), 1u);
    EXPECT_EQ(player->enemyTargets()[0].Get(), b);
    EXPECT_EQ(player->tEnemy().Get(), b);
    player->Target(a, TargetAction::Remove);  // not in the list: nothing changes
    EXPECT_EQ(player->enemyTargets().size(), 1u);
    // A value that is neither Add nor Remove leaves the list as it is, even for a zombie that is
    // in it.
    player->Target(b, static_cast<TargetAction>(7));
    EXPECT_EQ(player->enemyTargets().size(), 1u);
}

// A zombie on its way out is never aimed at, and once deleted its entry aliases nothing.
TEST_F(TargetingTest, AGoneZombieWinsTheChoiceButIsNeverFacedOrAliased) {
    // About 7.1 away against 3 for the other, so it can win only through the key 0 it gets while
    // being removed.
    Transform* dying = Marker(Pos() + Vector3(5, 0, 5));
    Transform* alive = Marker(Pos() + Vector3(0, 0, 3));
    player->Target(alive, TargetAction::Add);
    player->Target(dying, TargetAction::Add);
    ASSERT_EQ(player->tEnemy().Get(), alive);
    Destroy(dying->gameObject());
    // Destroy completes with the frame, so the zombie still exists here. Damage forces a new
    // choice during that short time.
    player->Damage(1);
    EXPECT_EQ(player->tEnemy().Get(), dying);  // key 0 while it is being removed
    Quaternion before = player->transform()->rotation();
    h.Step();
    // The target reads as null once the object is gone, but the list is not tidied: both entries
    // remain and the second is empty. Code that walks the list must expect null entries.
    EXPECT_FALSE(player->tEnemy());
    EXPECT_EQ(player->enemyTargets().size(), 2u);
    EXPECT_FALSE(player->enemyTargets()[1]);
    // No joystick: the archer keeps its rotation rather than turning to where the zombie was.
    EXPECT_NEAR(glm::dot(player->transform()->rotation(), before), 1, 1e-5f);
    // New objects may take over the freed memory or slot. An entry that held a bare address or
    // slot number would now point at one of them.
    for (int i = 0; i < 20; ++i) Marker(Pos() + Vector3(5, 0, 5));
    EXPECT_FALSE(player->enemyTargets()[1]);
}

// ---- Firing

TEST_F(TargetingTest, TheShootingClipDrawsAndReleasesOneArrowPerShot) {
    StandIn(Pos() + Vector3(0, 0, 25));
    // Widened so that a body 25 away is inside; with the usual radius, zombies at that distance
    // stay unlisted in the other tests.
    player->enemyTrigger()->SetRadius(30);
    h.Step(2);
    ASSERT_TRUE(Shooting());
    bool nockedSeen = false;
    int launched = 0;
    std::map<Bow*, bool> flying;
    for (int f = 0; f < 100; ++f) {
        h.Step();
        nockedSeen |= player->bowPoint()->activeSelf();
        // Pooled arrows are included so that their return is seen as well. A launch is counted
        // when an arrow goes from inactive to active, so a reused arrow counts again, and a new
        // one counts at once because the map starts it at false.
        for (Bow* b : Arrows(false)) {
            bool now = b->gameObject()->activeSelf();
            launched += now && !flying[b];
            flying[b] = now;
        }
    }
    EXPECT_TRUE(nockedSeen);
    // 100 frames at one shot a second: three shots, each drawn with the bow sound.
    EXPECT_GE(launched, 3);
    EXPECT_LE(launched, 4);
    // Each launch was drawn with the bow sound; the last draw may still wait for its release.
    EXPECT_GE(Sounds("Bow"), launched);
    EXPECT_LE(Sounds("Bow"), launched + 1);
}

TEST_F(TargetingTest, EventsWithNoZombieNearOnlyHideTheNockedArrow) {
    // Shown beforehand, so that the check below proves BowDisable hides it even when nothing is
    // launched.
    player->bowPoint()->SetActive(true);
    player->BowEnable();
    player->BowDisable();
    EXPECT_FALSE(player->bowPoint()->activeSelf());
    EXPECT_EQ(Sounds("Bow"), 0);
    // Counting inactive arrows too shows that none was even created for the pool.
    EXPECT_TRUE(Arrows(false).empty());
    player->Target(Marker(Pos() + Vector3(0, 0, 4)), TargetAction::Add);
    player->BowEnable();
    EXPECT_TRUE(player->bowPoint()->activeSelf());
    EXPECT_EQ(Sounds("Bow"), 1);
}

TEST_F(TargetingTest, ArrowLeavesFromTheLaunchPointWithTheArchersFacingAndOutfitDamage) {
    player->transform()->SetRotation(Math::Euler(0, 90, 0));
    player->Target(Marker(Pos() + Vector3(30, 0, 0)), TargetAction::Add);
    Bow* arrow = Release();
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->player.Get(), player);
    EXPECT_FLOAT_EQ(arrow->damage, player->CurrentOutfit().damage);
    EXPECT_EQ(arrow->bows, BowType::Normal);
    EXPECT_NEAR(glm::dot(arrow->transform()->rotation(), player->transform()->rotation()), 1, 1e-5f);
    Vector3 from = arrow->transform()->position();
    h.Step();
    Vector3 step = arrow->transform()->position() - from;
    // Turned by 90 degrees the archer faces +x, so one frame's whole flight lies on x. No change
    // in y means that the arrow does not drop.
    EXPECT_NEAR(step.x, arrow->force / 30, 1e-3f);
    EXPECT_NEAR(step.y, 0, 1e-5f);
    EXPECT_NEAR(step.z, 0, 1e-4f);
}

TEST_F(TargetingTest, ALoadedIceArrowWaitsForTheFirstLaunchedArrow) {
    player->IceBow(3, 4);
    player->BowDisable();  // nobody near: nothing launched, the charge stays
    EXPECT_EQ(player->bowType(), BowType::Ice);
    player->Target(Marker(Pos() + Vector3(0, 5, 30)), TargetAction::Add);
    Bow* first = Release();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->bows, BowType::Ice);
    EXPECT_FLOAT_EQ(first->factor, 3);
    EXPECT_FLOAT_EQ(first->range, 4);
    // The launch hands type, factor and range over to the arrow and puts the archer back to a
    // plain bow with both multipliers at 1, so one charge serves one arrow.
    EXPECT_EQ(player->bowType(), BowType::Normal);
    EXPECT_FLOAT_EQ(player->damageFactor(), 1);
    EXPECT_FLOAT_EQ(player->rangeBow(), 1);
    // No frame has passed, so the first arrow still lies where it was launched. The turn swings
    // the launch point away from it; otherwise Release could hand back the first arrow again.
    player->transform()->SetRotation(Math::Euler(0, 90, 0));  // beside the first one
    Bow* second = Release();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->bows, BowType::Normal);
}

// ---- The pool

TEST_F(TargetingTest, ThePoolReusesArrowsAndGrowsToTheMostInFlight) {
    player->Target(Marker(Pos() + Vector3(0, 0, 30)), TargetAction::Add);
    Bow* first = Release();
    ASSERT_NE(first, nullptr);
    // The launched arrow was made new and is not stored while it flies. It enters the storage on
    // its return.
    EXPECT_TRUE(player->bowStorage().empty());
    ASSERT_TRUE(h.StepUntil([&] { return !first->gameObject()->activeSelf(); }, 3));
    ASSERT_EQ(player->bowStorage().size(), 1u);
    EXPECT_EQ(player->bowStorage()[0], first->gameObject());
    EXPECT_EQ(Release(), first);
    EXPECT_TRUE(player->bowStorage().empty());
    // The steps carry each arrow off the launch point before the next release. With the earlier
    // ones still flying the storage is empty, so the pool has to grow to three.
    h.Step(3);
    Bow* second = Release();
    h.Step(3);
    Bow* third = Release();
    EXPECT_EQ(Arrows().size(), 3u);
    ASSERT_TRUE(h.StepUntil([&] { return Arrows().empty(); }, 3));
    EXPECT_EQ(player->bowStorage().size(), 3u);
    EXPECT_EQ(Arrows(false).size(), 3u);
    // Back in the order they came, and the oldest goes out first.
    ASSERT_EQ(player->bowStorage()[0], first->gameObject());
    ASSERT_EQ(player->bowStorage()[1], second->gameObject());
    ASSERT_EQ(player->bowStorage()[2], third->gameObject());
    EXPECT_EQ(Release(), first);
    ASSERT_EQ(player->bowStorage().size(), 2u);
    EXPECT_EQ(player->bowStorage()[0], second->gameObject());
    EXPECT_EQ(player->bowStorage()[1], third->gameObject());
}

TEST_F(TargetingTest, AnArrowThatTouchesNothingReturnsAfterItsLifetime) {
    player->Target(Marker(Pos() + Vector3(0, 0, 30)), TargetAction::Add);
    // A special arrow is used to show that the end of the lifetime also turns it back into a
    // normal one.
    player->FireBow(2, 2);
    Bow* arrow = Release();
    ASSERT_NE(arrow, nullptr);
    // The up vector is +z because the usual +y would be parallel to the flight direction and give
    // no defined rotation.
    arrow->transform()->SetRotation(Math::LookRotation({0, 1, 0}, {0, 0, 1}));  // into the open sky
    const float launched = Time::time();
    ASSERT_TRUE(h.StepUntil([&] { return !arrow->gameObject()->activeSelf(); }, 5));
    EXPECT_NEAR(Time::time() - launched, arrow->lifetime, 1.5f / 30);
    EXPECT_EQ(arrow->bows, BowType::Normal);
    EXPECT_EQ(player->bowStorage().size(), 1u);
    // Taken again, it flies a whole new lifetime.
    EXPECT_EQ(Release(), arrow);
    // Release gave it the archer's facing again, so it has to be turned upwards once more. Still
    // flying 0.2 seconds before the end shows that the time of the first flight was not carried
    // over.
    arrow->transform()->SetRotation(Math::LookRotation({0, 1, 0}, {0, 0, 1}));
    h.StepSeconds(arrow->lifetime - 0.2f);
    EXPECT_TRUE(arrow->gameObject()->activeSelf());
}

// ---- Flight and touch

TEST_F(TargetingTest, ArrowsFlyThroughPickupsAndTheArchersLayerAndStopAtAWall) {
    const Vector3 ahead = player->archery()->transform()->position();
    GameObject* coin = Solid(ahead + Vector3(0, 0, 3), Vector3(1), layers::kPickup, "Coin", true);
    GameObject* heal = Solid(ahead + Vector3(0, 0, 5), Vector3(1), layers::kPickup, "Heal", true);
    Solid(ahead + Vector3(0, 0, 7), Vector3(1), layers::kPlayer);
    Solid(ahead + Vector3(0, 0, 10), Vector3(3, 3, 0.2f), layers::kWall);
    player->Target(Marker(Pos() + Vector3(0, 0, 30)), TargetAction::Add);
    Bow* arrow = Release();
    ASSERT_NE(arrow, nullptr);
    // Holds the last position before the step in which the arrow stopped. Past 7 it is beyond the
    // middle of the box on the archer's layer and has flown through both pickups; the wall at 10
    // is what ended the flight.
    float reached = 0;
    for (int f = 0; f < 30 && arrow->gameObject()->activeSelf(); ++f) {
        reached = arrow->transform()->position().z - ahead.z;
        h.Step();
    }
    EXPECT_FALSE(arrow->gameObject()->activeSelf());
    EXPECT_GT(reached, 7);
    EXPECT_LT(reached, 10.5f);
    EXPECT_FALSE(coin->destroyed());
    EXPECT_FALSE(heal->destroyed());
    EXPECT_EQ(player->bowStorage().size(), 1u);
}

TEST_F(TargetingTest, AFireArrowThatHitsAWallFirstIsSpentWithoutABurst) {
    Solid(player->archery()->transform()->position() + Vector3(0, 0, 4), Vector3(3, 3, 0.5f), layers::kObstacle, "Obstracle");
    player->Target(Marker(Pos() + Vector3(0, 0, 30)), TargetAction::Add);
    player->FireBow(5, 5);
    Bow* arrow = Release();
    ASSERT_NE(arrow, nullptr);
    ASSERT_TRUE(h.StepUntil([&] { return !arrow->gameObject()->activeSelf(); }, 1));
    EXPECT_EQ(arrow->bows, BowType::Normal);
    EXPECT_EQ(player->bowType(), BowType::Normal);
    EXPECT_EQ(test::Harness::Find(templates::kFireBurst), nullptr);
    // The same object comes out of the pool, so this shows that the unspent fire charge does not
    // return with it.
    EXPECT_EQ(Release(), arrow);
    EXPECT_EQ(arrow->bows, BowType::Normal);
}

// At this speed the arrow moves ten units a frame, far more than a zombie is wide.
TEST_F(TargetingTest, AFastArrowNeverPassesThroughAZombieBetweenFrames) {
    const Vector3 ahead = player->archery()->transform()->position();
    // In steps of 10 the arrow would stand at 0, 10 and 20, while this capsule covers 13.7 to
    // 14.3. Testing the end positions alone would miss it.
    StandIn(Vector3(ahead.x, 0, ahead.z + 14), 0.3f);
    // Behind the zombie, to end the flight if the arrow did pass it; the last position would then
    // be beyond 14 and fail the check.
    Solid(ahead + Vector3(0, 0, 40), Vector3(6, 6, 1), layers::kWall);
    player->Target(Marker(Pos() + Vector3(0, 0, 30)), TargetAction::Add);
    Bow* arrow = Release();
    ASSERT_NE(arrow, nullptr);
    arrow->force = 300;
    Vector3 last = arrow->transform()->position();
    while (arrow->gameObject()->activeSelf()) {
        last = arrow->transform()->position();
        h.Step();
    }
    EXPECT_LT(last.z - ahead.z, 14);
    // The last position before the hit lies at most one frame's 10 units in front of the zombie,
    // with half a unit of margin.
    EXPECT_GT(last.z - ahead.z, 14 - 10.5f);
}

// ---- Hits

TEST_F(TargetingTest, ZombieEnteringTheSphereRunsAtTheArcher) {
    Enemy* near = Spawn("zombie", Pos() + Vector3(0, 0, 6));
    // About 25.7 away and so outside the sphere: it keeps walking and is not listed.
    Enemy* far = Spawn("zombie", Pos() + Vector3(6, 0, 25));
    h.Step(2);
    EXPECT_EQ(near->enemyState(), Enemy::EnemyState::Run);
    EXPECT_EQ(far->enemyState(), Enemy::EnemyState::Walk);
    ASSERT_EQ(player->enemyTargets().size(), 1u);
    EXPECT_EQ(player->tEnemy().Get(), near->transform());
}

// Ten colliders around the hit, the arrow and the touched zombie's own included, give a plain
// hit; one more gives every zombie among them a lightning hit of its own 40 % to 70 %.
TEST_F(TargetingTest, ACrowdOfMoreThanTenCollidersTurnsThePlainHitIntoLightningForAll) {
    for (int colliders : {10, 11}) {
        SCOPED_TRACE(colliders);
        Enemy* touched = Spawn("zombie", Pos() + Vector3(0, 0, 6));
        Enemy* beside = Spawn("zombie", Pos() + Vector3(2.5f, 0, 6));
        h.Step();
        // Held still, so that both zombies stay where the colliders are counted until the arrow
        // touches.
        for (Enemy* e : {touched, beside}) e->Freezing(100);
        player->Target(Marker(Pos() + Vector3(0, 0, 30)), TargetAction::Add);
        Bow* arrow = ArrowInto(touched);
        ASSERT_NE(arrow, nullptr);
        const Vector3 at = TouchPoint(arrow);
        std::vector<GameObject*> fillers;
        // Adds small boxes one at a time until the count is right, so the test need not know how
        // many colliders the scene itself puts there. They are triggers standing 3 to the side,
        // out of the arrow's way.
        for (int k = 0; Physics::OverlapSphere(at, 5).size() < static_cast<size_t>(colliders); ++k)
            fillers.push_back(Solid(at + Vector3(-3, -0.5f + 0.2f * k, 0), Vector3(0.1f), layers::kDefault, "Untagged", true));
        // The loop can only add. If the scene already held more than the wanted number, this stops
        // the test instead of letting it check the wrong case.
        ASSERT_EQ(Physics::OverlapSphere(at, 5).size(), static_cast<size_t>(colliders));
        const float damage = player->CurrentOutfit().damage;
        h.Step();
        EXPECT_FALSE(arrow->gameObject()->activeSelf());
        GameObject* blood = test::Harness::Find(EffectTemplateName("blood"));
        if (colliders == 10) {
            EXPECT_FLOAT_EQ(touched->health(), 100 - damage);
            EXPECT_FLOAT_EQ(beside->health(), 100);
            EXPECT_FALSE(touched->ligthEffect()->activeSelf());
            ASSERT_NE(blood, nullptr);
            Vector3 spurt = touched->transform()->position() + Vector3(0, touched->effectSpawnHeight(), 0);
            EXPECT_LT(Math::Distance(blood->transform()->position(), spurt), 1e-3f);
        } else {
            EXPECT_EQ(blood, nullptr);
            for (Enemy* e : {touched, beside}) {
                // With the 25 damage of the first outfit this is a loss of 10 to 17.5. The two
                // zombies are also expected to differ, since each gets its own share.
                EXPECT_GE(100 - e->health(), 0.4f * damage);
                EXPECT_LE(100 - e->health(), 0.7f * damage);
                EXPECT_TRUE(e->ligthEffect()->activeSelf());
            }
            EXPECT_NE(touched->health(), beside->health());
        }
        // A copy, because each Remove changes the list that would otherwise be walked.
        const std::vector<Ref<Transform>> listed = player->enemyTargets();
        for (const Ref<Transform>& t : listed) player->Target(t.Get(), TargetAction::Remove);
        for (Enemy* e : {touched, beside}) Destroy(e->gameObject());
        for (GameObject* f : fillers) Destroy(f);
        if (blood) Destroy(blood);
        // Destroyed objects go with the end of the frame. Without this step the first round's
        // colliders would be counted in the second, and its blood found where none is expected.
        h.Step();
    }
}

// One row for each special arrow; `effect` is the template name by which the burst is looked up in
// the scene.
struct BurstCase {
    BowType type;
    const char* kind;         // of the zombies caught
    const char* effect;
};

class BurstTest : public TargetingTest, public ::testing::WithParamInterface<BurstCase> {};

// A burst strikes every zombie within its range (measured to the zombie's body) and no other.
TEST_P(BurstTest, SpecialArrowBurstsOnTheFirstZombieOverItsRange) {
    test::RecordingHaptics* haptics = test::InstallRecordingHaptics(h.engine());
    player->SetVibration(true);
    const BurstCase c = GetParam();
    // With a range of 3, the neighbour at 1.5 is caught. The one at 4.5 leaves room for the width
    // of its body, which counts in the measurement.
    Enemy* touched = Spawn(c.kind, Pos() + Vector3(0, 0, 7));
    Enemy* inside = Spawn(c.kind, Pos() + Vector3(1.5f, 0, 7));
    Enemy* outside = Spawn(c.kind, Pos() + Vector3(-4.5f, 0, 7));
    h.Step();
    // Health is read and not assumed, because the two runs use different kinds of zombie.
    std::vector<float> before;
    for (Enemy* e : {touched, inside, outside}) before.push_back(e->health());
    player->Target(Marker(Pos() + Vector3(0, 0, 30)), TargetAction::Add);
    if (c.type == BowType::Ice)
        player->IceBow(2, 3);
    else
        player->FireBow(2, 3);
    Bow* arrow = ArrowInto(touched);
    ASSERT_NE(arrow, nullptr);
    const float damage = player->CurrentOutfit().damage;
    h.Step();
    EXPECT_FALSE(arrow->gameObject()->activeSelf());
    EXPECT_EQ(arrow->bows, BowType::Normal);
    EXPECT_EQ(player->bowStorage().size(), 1u);
    EXPECT_NE(test::Harness::Find(c.effect), nullptr);
    // One impact for the whole burst, though two zombies are struck.
    EXPECT_EQ(haptics->played, std::vector<HapticType>{HapticType::MediumImpact});
    const std::vector<Enemy*> caught = {touched, inside};
    for (size_t i = 0; i < caught.size(); ++i) {
        // The factor of 2 multiplies the outfit's damage: 25 becomes a loss of 50 for each zombie
        // caught, the touched one and its neighbour alike.
        EXPECT_FLOAT_EQ(caught[i]->health(), before[i] - 2 * damage);
        if (c.type == BowType::Ice)
            EXPECT_TRUE(caught[i]->freezed());
        else
            EXPECT_TRUE(caught[i]->fireDamage());
    }
    EXPECT_FLOAT_EQ(outside->health(), before[2]);
    EXPECT_FALSE(outside->freezed() || outside->fireDamage());
    if (c.type != BowType::Ice) return;
    // An ice burst holds them for ten seconds.
    h.StepSeconds(10.0f - 0.2f);
    for (Enemy* e : caught) EXPECT_TRUE(e->freezed());
    // The two waits add up to 10.2 seconds, just past the end of the hold, while the check before
    // fell at 9.8.
    h.StepSeconds(0.4f);
    for (Enemy* e : caught) EXPECT_FALSE(e->freezed());
}

INSTANTIATE_TEST_SUITE_P(Kinds, BurstTest,
                         ::testing::Values(BurstCase{BowType::Ice, "zombie", templates::kIceBurst},
                                           BurstCase{BowType::Fire, "boss", templates::kFireBurst}),
                         [](const auto& p) { return p.param.type == BowType::Ice ? "Ice" : "Fire"; });

TEST_F(TargetingTest, ArrowsOnATouchedZombieWithoutBehaviourOnlyEndTheirFlight) {
    GameObject* z = StandIn(Pos() + Vector3(0, 0, 6));
    player->Target(Marker(Pos() + Vector3(0, 0, 30)), TargetAction::Add);
    Bow* arrow = Release();
    ASSERT_NE(arrow, nullptr);
    ASSERT_TRUE(h.StepUntil([&] { return !arrow->gameObject()->activeSelf(); }, 1));
    // Touching the zombie must end the flight even though there is no Enemy component to take the
    // damage.
    EXPECT_FALSE(z->destroyed());
}

// ---- The whole loop

TEST_F(TargetingTest, TheStandingArcherShootsApproachingZombiesDead) {
    Enemy* a = Spawn("zombie", Pos() + Vector3(-2, 0, 14));
    Enemy* b = Spawn("zombie", Pos() + Vector3(3, 0, 18));
    // These references turn null when the zombies are removed, whereas the plain pointers a and b
    // would go on pointing at deleted objects.
    Ref<Enemy> refs[] = {a, b};
    ASSERT_TRUE(h.StepUntil([&] { return !refs[0] && !refs[1]; }, 20));
    EXPECT_TRUE(player->enemyTargets().empty());
    EXPECT_FALSE(player->tEnemy());
    EXPECT_FALSE(player->death());
    EXPECT_GE(Sounds("Bow"), 8);  // 100 health each, 25 an arrow
    // The search is expected to run out: for a whole second, about one firing wait, no new shot
    // begins once the list is empty.
    EXPECT_FALSE(h.StepUntil([&] { return Shooting(); }, 1));
}

}  // namespace
