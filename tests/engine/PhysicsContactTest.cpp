// SPDX-License-Identifier: MIT
// Trigger and collision contacts on the real collision world: when they start and stop, who hears
// of them, and the sweep that keeps fast movers from skipping what lies between two frames.
#include <gtest/gtest.h>

#include "platform/physics.h"
#include "support/Harness.h"

namespace {

using Journal = std::vector<std::string>;
// Writes down every contact hook as a line of text and compares the journal with the exact lines
// expected, so order and repeats count as much as content. Sphere and Box give each object a
// ContactProbe, which appends to this one list; a test moves objects through their transforms,
// steps the harness so that a contact pass runs, and then compares. The list outlives single
// tests, so it is emptied before each one and again before a phase whose earlier lines do not
// matter. Tests that loop over cases make a new engine for each.
Journal journal;

// Logs from the side of the object it sits on, so a contact between two probes gives two lines.
// Solid colliders log only the start of a touch; there is no hook here for its end.
class ContactProbe : public Component {
public:
    std::function<void(Collider*)> onEnter;

protected:
    void OnTriggerEnter(Collider* other) override {
        journal.push_back(gameObject()->name + " enter " + other->gameObject()->name);
        // Called after the line is written, so whatever the hook sets off is logged behind the
        // enter that caused it. It is empty unless a test fills it.
        if (onEnter) onEnter(other);
    }
    void OnTriggerExit(Collider* other) override { journal.push_back(gameObject()->name + " exit " + other->gameObject()->name); }
    void OnCollisionEnter(Collider* other) override {
        journal.push_back(gameObject()->name + " touch " + other->gameObject()->name);
    }
};

GameObject* Sphere(const std::string& name, Vector3 at, float radius, bool trigger) {
    auto* o = GameObject::Create(name);
    o->transform()->SetPosition(at);
    auto* c = o->AddComponent<SphereCollider>();
    c->SetRadius(radius);
    c->isTrigger = trigger;
    o->AddComponent<ContactProbe>();
    return o;
}

// Leaves the collider solid; only Sphere can make a trigger.
GameObject* Box(const std::string& name, Vector3 at, Vector3 size) {
    auto* o = GameObject::Create(name);
    o->transform()->SetPosition(at);
    o->AddComponent<BoxCollider>()->SetSize(size);
    o->AddComponent<ContactProbe>();
    return o;
}

class PhysicsContactTest : public ::testing::Test {
protected:
    void SetUp() override { journal.clear(); }
    test::Harness h;
    GameObject* zone = nullptr;
    GameObject* walker = nullptr;

    // A trigger of radius 1 at the origin and a unit box at x = 5, so 3.5 units lie between their
    // surfaces. The closing step runs a first contact pass with the two apart.
    void ZoneAndWalker() {
        h.LoadScene([this] {
            zone = Sphere("zone", Vector3(0), 1.0f, true);
            walker = Box("walker", Vector3(5, 0, 0), Vector3(1));
        });
        h.Step();
    }
    // Places the walker directly, without physics pushing back, and runs one frame so that the
    // contacts there are reported.
    void Walk(Vector3 to) {
        walker->transform()->SetPosition(to);
        h.Step();
    }
};

TEST_F(PhysicsContactTest, TriggerEnterAndExitReachBothPartiesOnceEach) {
    ZoneAndWalker();
    EXPECT_TRUE(journal.empty());
    Walk(Vector3(1.2f, 0, 0));  // the box's face is 0.7 from the centre: overlapping
    // In the journals expected here, the object made first hears first.
    EXPECT_EQ(journal, (Journal{"zone enter walker", "walker enter zone"}));
    journal.clear();
    Walk(Vector3(0.9f, 0, 0));
    Walk(Vector3(0.5f, 0, 0));
    EXPECT_TRUE(journal.empty()) << "staying inside reports nothing";
    // The box's near face is now 2.5 from the centre, clear of the radius of 1.
    Walk(Vector3(3, 0, 0));
    EXPECT_EQ(journal, (Journal{"zone exit walker", "walker exit zone"}));
}

// Each case runs its own engine, so this one does without the fixture's.
TEST(PhysicsContactLeaveTest, AColliderThatLeavesTheWorldExitsAtOnceAndNeverCallsIntoADestroyedObject) {
    struct Case {
        const char* name;
        std::function<void(GameObject*)> leave;
        // What the zone and the walker should hear. With only its collider off, the walker is
        // still active and gets its own exit; once deactivated or destroyed it must get none, and
        // the zone alone is told.
        Journal expected;
    };
    std::vector<Case> cases = {
        {"collider disabled", [](GameObject* w) { w->GetComponent<Collider>()->SetEnabled(false); },
         {"zone exit walker", "walker exit zone"}},
        {"object deactivated", [](GameObject* w) { w->SetActive(false); }, {"zone exit walker"}},
        {"object destroyed", [](GameObject* w) { Destroy(w); }, {"zone exit walker"}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        journal.clear();
        test::Harness local;
        GameObject *z = nullptr, *w = nullptr;
        local.LoadScene([&] {
            z = Sphere("zone", Vector3(0), 1.0f, true);
            // Starts inside the zone, so the first step enters it; those lines are cleared before
            // the walker leaves.
            w = Box("walker", Vector3(0.5f, 0, 0), Vector3(1));
        });
        local.Step();
        journal.clear();
        c.leave(w);
        local.Step();
        EXPECT_EQ(journal, c.expected);
        journal.clear();
        local.Step(2);
        EXPECT_TRUE(journal.empty()) << "no second exit";
        // Only the walker left: the zone's own collider must still be in the world.
        EXPECT_TRUE(z->GetComponent<Collider>()->inWorld());
    }
}

TEST_F(PhysicsContactTest, AReEnabledColliderEntersAgain) {
    ZoneAndWalker();
    Walk(Vector3(0.5f, 0, 0));
    auto* box = walker->GetComponent<Collider>();
    box->SetEnabled(false);
    h.Step();
    journal.clear();
    box->SetEnabled(true);
    h.Step();
    // The walker has not moved since its collider was turned off, so being enabled again is enough
    // for a new enter.
    EXPECT_EQ(journal, (Journal{"zone enter walker", "walker enter zone"}));
}

TEST_F(PhysicsContactTest, AnEnterHookThatDisablesTheOtherColliderLeavesNoSideWithAnExitBeforeItsEnter) {
    ZoneAndWalker();
    // The zone hears first and turns the walker's collider off before the walker's own enter is
    // delivered. The walker then gets neither enter nor exit, while the zone, which did get its
    // enter, gets the matching exit.
    zone->GetComponent<ContactProbe>()->onEnter = [](Collider* other) { other->SetEnabled(false); };
    Walk(Vector3(0.5f, 0, 0));
    EXPECT_EQ(journal, (Journal{"zone enter walker", "zone exit walker"}));
}

TEST_F(PhysicsContactTest, PartiesDestroyedTogetherHearNothingOfEachOther) {
    ZoneAndWalker();
    Walk(Vector3(0.5f, 0, 0));
    journal.clear();
    Destroy(walker);
    // Both go before the next step, so neither is left to be told about the other.
    Destroy(zone);
    h.Step();
    EXPECT_TRUE(journal.empty());
}

TEST_F(PhysicsContactTest, GrowingASphereTriggerTakesInWhatItNowReaches) {
    ZoneAndWalker();
    // The walker's near face is at 4.5, so a radius of 4.6 reaches it by 0.1 although neither
    // object moves.
    zone->GetComponent<SphereCollider>()->SetRadius(4.6f);
    EXPECT_EQ(Physics::OverlapSphere(Vector3(0), 0.1f).size(), 1u) << "the new radius counts for queries at once";
    h.Step();
    EXPECT_EQ(journal, (Journal{"zone enter walker", "walker enter zone"}));
    journal.clear();
    zone->GetComponent<SphereCollider>()->SetRadius(1.0f);
    h.Step();
    EXPECT_EQ(journal, (Journal{"zone exit walker", "walker exit zone"}));
}

TEST_F(PhysicsContactTest, SolidCollidersReportTheStartOfTouchingOnlyAndStaticOnesNeverTouchEachOther) {
    GameObject* mover = nullptr;
    h.LoadScene([&] {
        Box("floor", Vector3(0, -0.5f, 0), Vector3(20, 1, 20));
        Box("block", Vector3(0, 1, 0), Vector3(2));  // stands on the floor: both static
        // The ball's lowest point is at y = 0.5, so it never meets the floor and only the block
        // can show up in the journal.
        mover = Sphere("zombie", Vector3(4, 1, 0), 0.5f, false);
    });
    h.Step();
    EXPECT_TRUE(journal.empty());
    // Positions run 3.5, 3.25 and so on down to 1.5; the next, 1.25, is below the limit. At 1.5
    // the ball's edge is at 1.0, exactly on the block's face, so that last step makes the touch.
    for (float x = 3.5f; x >= 1.3f; x -= 0.25f) {
        mover->transform()->SetPosition(Vector3(x, 1, 0));
        h.Step();
    }
    EXPECT_EQ(journal, (Journal{"block touch zombie", "zombie touch block"}));
}

// Nothing moves once the mine has been made, so its first contact pass has to find the overlap.
TEST_F(PhysicsContactTest, ATriggerMadeDuringPlayReportsTheBlockItWasPlacedOn) {
    h.LoadScene([] { Box("block", Vector3(0), Vector3(2)); });
    h.Step();
    Sphere("mine", Vector3(0, 1, 0), 0.5f, true);  // made outside a scene build: the flag is set after it joined
    h.Step();
    EXPECT_EQ(journal, (Journal{"block enter mine", "mine enter block"}));
}

// An arrow at 90 units a second moves 3 units a frame; the capsule it must not miss is 0.5 thick.
TEST_F(PhysicsContactTest, ASweptArrowReportsAThinCapsuleItFliesThroughBetweenTwoFrames) {
    GameObject* arrow = nullptr;
    h.LoadScene([&] {
        auto* zombie = GameObject::Create("zombie");
        // With a radius of 0.25 the capsule fills z from 10.15 to 10.65. The arrow stops at 9 and
        // then at 12, so it overlaps the capsule at neither frame and only the path between them
        // does.
        zombie->transform()->SetPosition(Vector3(0, 1, 10.4f));
        auto* capsule = zombie->AddComponent<CapsuleCollider>();
        capsule->SetRadius(0.25f);
        capsule->SetHeight(1.8f);
        zombie->AddComponent<ContactProbe>();
        arrow = Sphere("arrow", Vector3(0, 1, 0), 0.05f, true);
    });
    h.Step();
    for (int frame = 0; frame < 8; ++frame) {
        arrow->transform()->Translate(Vector3(0, 0, 90.0f / 30.0f));
        h.Step();
    }
    ASSERT_GE(journal.size(), 2u);
    // Only the first two lines are compared, since the arrow flies on and exits may follow. The
    // count below makes sure it entered just once.
    EXPECT_EQ(Journal(journal.begin(), journal.begin() + 2), (Journal{"zombie enter arrow", "arrow enter zombie"}));
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "arrow enter zombie"), 1);
}

TEST_F(PhysicsContactTest, ASweptArrowMeetsTheNearerOfTwoTargetsFirstAndStopsThere) {
    GameObject* arrow = nullptr;
    h.LoadScene([&] {
        // The wall fills z from 2.7 to 2.9 and the zombie 1.3 to 1.9, both crossed by one move
        // from -0.5 to 3.0. With the wall made first, going by age would report it first; only
        // order along the path gives the expected journal.
        Box("wall", Vector3(0, 1, 2.8f), Vector3(4, 2, 0.2f));   // older collider, farther along the path
        Sphere("zombie", Vector3(0, 1, 1.6f), 0.3f, false);
        arrow = Sphere("arrow", Vector3(0, 1, -0.5f), 0.05f, true);
        // Holds a reference to the test's own variable, which outlives the scene lambda, and
        // switches the arrow off at its first hit so that the rest of the sweep must be dropped.
        arrow->GetComponent<ContactProbe>()->onEnter = [&arrow](Collider*) { arrow->SetActive(false); };
    });
    h.Step();
    arrow->transform()->Translate(Vector3(0, 0, 3.5f));
    h.Step();
    // The arrow left the world inside its hook, so the zombie hears it go; the wall behind is never reached.
    EXPECT_EQ(journal, (Journal{"zombie enter arrow", "arrow enter zombie", "zombie exit arrow"}));
}

TEST_F(PhysicsContactTest, AnArrowTakenFromThePoolAndPlacedIsNotSweptFromWhereItWasPooled) {
    GameObject* arrow = nullptr;
    h.LoadScene([&] {
        Sphere("zombie", Vector3(0, 1, 5), 0.4f, false);
        arrow = Sphere("arrow", Vector3(0, 1, 10), 0.05f, true);
    });
    h.Step();
    arrow->SetActive(false);
    h.Step();
    arrow->SetActive(true);  // back from the pool ...
    // The zombie stands at z = 5, between the pooled place at 10 and the bow at 0. A sweep from
    // the old position would run straight through it.
    arrow->transform()->SetPosition(Vector3(0, 1, 0));  // ... and put at the bow in the same frame
    h.Step();
    EXPECT_TRUE(journal.empty());
}

// Quiet layer pairs: the contacts between them go unreported, nothing else changes.
GameObject* OnLayer(GameObject* o, int layer) {
    // Handing the object back lets the call wrap round Sphere, Box or Create in one expression.
    o->SetLayer(layer);
    return o;
}

// Layer numbers are also bit positions: a query picks a layer with a mask such as 1 <<
// kQuietLayer.
constexpr int kZoneLayer = 9;
constexpr int kQuietLayer = 10;
constexpr int kHeardLayer = 11;

TEST_F(PhysicsContactTest, QuietLayersReportNoContactsToEachOtherWhileQueriesMoversAndOtherLayersStillSeeThem) {
    GameObject *quiet = nullptr, *heard = nullptr, *arrow = nullptr, *bump = nullptr;
    h.LoadScene([&] {
        Physics::IgnoreLayerContacts(kZoneLayer, kQuietLayer);
        OnLayer(Sphere("zone", Vector3(0), 1.0f, true), kZoneLayer);
        quiet = OnLayer(Box("quiet", Vector3(5, 0, 0), Vector3(1)), kQuietLayer);
        heard = OnLayer(Box("heard", Vector3(-5, 0, 0), Vector3(1)), kHeardLayer);
        OnLayer(Box("wall", Vector3(0, 0, 6), Vector3(4, 2, 0.2f)), kZoneLayer);
        arrow = OnLayer(Sphere("arrow", Vector3(0, 0, 3), 0.05f, true), kQuietLayer);
        bump = OnLayer(Sphere("bump", Vector3(1.5f, 0, 8), 0.3f, false), kQuietLayer);
    });
    h.Step();
    EXPECT_TRUE(Physics::LayerContactsIgnored(kQuietLayer, kZoneLayer)) << "either order";
    EXPECT_FALSE(Physics::LayerContactsIgnored(kZoneLayer, kHeardLayer));
    // At 0.6 either side of the origin, each unit box has its near face 0.1 from the zone's
    // centre, so both overlap it equally and only their layers differ.
    quiet->transform()->SetPosition(Vector3(0.6f, 0, 0));
    heard->transform()->SetPosition(Vector3(-0.6f, 0, 0));
    // From z = 3 to 7, over a wall that fills 5.9 to 6.1: the sweep must respect the quiet pair as
    // well.
    arrow->transform()->Translate(Vector3(0, 0, 4));  // swept through the wall between two passes
    // A radius of 0.3 at z = 6.3 reaches to 6.0, which is 0.1 deep in the wall.
    bump->transform()->SetPosition(Vector3(1.5f, 0, 6.3f));  // solid against the solid wall
    h.Step();
    EXPECT_EQ(journal, (Journal{"zone enter heard", "heard enter zone"}));
    std::vector<Collider*> found = Physics::OverlapSphere(Vector3(0), 1.5f);
    // The quiet box is still found. The wall, the arrow and the ball are all farther out than 1.5.
    EXPECT_EQ(found.size(), 3u) << "the zone, and both boxes in it";
    RaycastHit hit;
    // The mask lets the ray see only the quiet layer. It starts at x = 5 and meets the box's face
    // at 1.1, 3.9 units along and well within the limit of 10.
    EXPECT_TRUE(Physics::Raycast(Ray{Vector3(5, 0, 0), Vector3(-1, 0, 0)}, hit, 10, 1 << kQuietLayer));
    EXPECT_EQ(hit.collider, quiet->GetComponent<Collider>());
}

TEST_F(PhysicsContactTest, AMoverOnAQuietLayerIsStillBlockedByWhatItReportsNoContactWith) {
    CharacterController* mover = nullptr;
    h.LoadScene([&] {
        Physics::IgnoreLayerContacts(kZoneLayer, kQuietLayer);
        OnLayer(Box("wall", Vector3(0, 1, 2), Vector3(4, 2, 0.2f)), kZoneLayer);
        GameObject* o = OnLayer(GameObject::Create("mover"), kQuietLayer);
        mover = o->AddComponent<CharacterController>();
        o->AddComponent<ContactProbe>();
    });
    h.Step();
    mover->Move(Vector3(0, 0, 4));
    // Unblocked, the move would end at z = 4. The wall's near face is at 2.0 - 0.1 = 1.9, and
    // another 0.4 is kept for the mover's body, so it must stop short of 1.5.
    EXPECT_LT(mover->transform()->position().z, 2.0f - 0.1f - 0.4f);
    h.Step();
    EXPECT_TRUE(journal.empty());
}

TEST_F(PhysicsContactTest, SilencingATouchingPairEndsItWithAnExitAndHearingItAgainEntersItAgain) {
    ZoneAndWalker();
    OnLayer(zone, kZoneLayer);
    OnLayer(walker, kQuietLayer);
    Walk(Vector3(0.5f, 0, 0));
    journal.clear();
    // Nobody moves from here on, so the exits and the later enters come from the changed pair
    // alone. The layers are named in the opposite order when the pair is heard again, since a pair
    // has no order.
    Physics::IgnoreLayerContacts(kQuietLayer, kZoneLayer);
    h.Step();
    EXPECT_EQ(journal, (Journal{"zone exit walker", "walker exit zone"}));
    journal.clear();
    h.Step(2);
    EXPECT_TRUE(journal.empty());
    Physics::IgnoreLayerContacts(kZoneLayer, kQuietLayer, false);
    h.Step();
    EXPECT_EQ(journal, (Journal{"zone enter walker", "walker enter zone"}));
}

// A layer changed after the collider joined the world counts from the next contact pass, for a
// collider that moves and for one that never does. Each case runs its own engine.
TEST(PhysicsContactLayerTest, AColliderThatChangesLayerFollowsTheQuietPairsOfItsNewLayer) {
    for (bool moving : {true, false}) {
        SCOPED_TRACE(moving ? "moving" : "still");
        journal.clear();
        test::Harness local;
        GameObject *zone2 = nullptr, *block = nullptr;
        local.LoadScene([&] {
            Physics::IgnoreLayerContacts(kZoneLayer, kQuietLayer);
            zone2 = OnLayer(Sphere("zone", Vector3(0), 1.0f, true), kZoneLayer);
            block = OnLayer(Box("block", Vector3(0.5f, 0, 0), Vector3(1)), kHeardLayer);
        });
        local.Step();
        EXPECT_EQ(journal, (Journal{"zone enter block", "block enter zone"}));
        journal.clear();
        block->SetLayer(kQuietLayer);
        // The nudge leaves the box overlapping the zone, so the exit below can only come from the
        // new layer.
        if (moving) block->transform()->Translate(Vector3(0.1f, 0, 0));
        local.Step();
        EXPECT_EQ(journal, (Journal{"zone exit block", "block exit zone"}));
        journal.clear();
        // No nudge in either case this time: the layer change alone has to bring the contact back.
        block->SetLayer(kHeardLayer);
        local.Step();
        EXPECT_EQ(journal, (Journal{"zone enter block", "block enter zone"}));
        EXPECT_TRUE(zone2->GetComponent<Collider>()->inWorld());
    }
}

}  // namespace

namespace {

// More touching pairs than the collision world keeps pooled: every one of them is still reported,
// and leaving frees them all.
TEST(PhysicsCrowdTest, ACrowdTouchingOneFloorHasEveryPairReportedBeyondThePool) {
    journal.clear();
    test::Harness h;
    // Thirty to a row and 2 apart makes twenty rows. With a radius of 0.5 the balls leave a gap of
    // 1 between them, so each one's only contact is with the floor. The last, number 599, stands
    // at x = 28 and z = 18, well inside the 200-unit floor.
    constexpr int kCrowd = 600;
    std::vector<GameObject*> crowd;
    h.LoadScene([&] {
        Box("floor", Vector3(0, -0.5f, 0), Vector3(200, 1, 200));
        for (int i = 0; i < kCrowd; ++i)
            crowd.push_back(Sphere("zombie", Vector3(static_cast<float>(i % 30) * 2 - 30, 0.4f,
                                                     static_cast<float>(i / 30) * 2 - 20), 0.5f, true));
    });
    h.Step();
    // All the balls share one name, so the floor's lines are counted instead of comparing the
    // whole journal; a pair lost or reported twice changes the count.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "floor enter zombie"), kCrowd);
    journal.clear();
    // Their lowest points go from -0.1 to 2.9, so every pair with the floor ends in the same pass.
    for (GameObject* z : crowd) z->transform()->Translate(Vector3(0, 3, 0));
    h.Step();
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "floor exit zombie"), kCrowd);
}

}  // namespace
