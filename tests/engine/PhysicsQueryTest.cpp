// SPDX-License-Identifier: MIT
// Ray casts through screen points and sphere overlaps on the real collision world.
#include <gtest/gtest.h>

#include <functional>

#include "platform/physics.h"
#include "platform/render.h"
#include "support/Harness.h"

namespace {

// Builds small scenes of box and sphere colliders and compares what rays and sphere overlaps
// report with positions worked out by hand. A test creates its objects inside LoadScene, calls
// Step once, and then queries through the static Physics functions. Later moves or switches of a
// collider are queried again, some of them without another Step, to show that queries follow the
// current state. The ray tests begin with screen points projected from known world points, so the
// expected hit is known exactly. The last test builds a new engine for each way of moving a
// transform chain.
constexpr int kGroundLayer = 9;
constexpr int kBlockLayer = 10;

GameObject* Box(const std::string& name, Vector3 at, Vector3 size, int layer, std::string tag = "Untagged") {
    auto* o = GameObject::Create(name);
    o->transform()->SetPosition(at);
    o->SetLayer(layer);
    o->tag = std::move(tag);
    o->AddComponent<BoxCollider>()->SetSize(size);
    return o;
}

// Returns the collider, not the object, so a test can switch it off and on later. No layer is set,
// which leaves the sphere on the default layer 0, outside both masks used here.
Collider* Sphere(const std::string& name, Vector3 at, float radius, bool trigger = false) {
    auto* o = GameObject::Create(name);
    o->transform()->SetPosition(at);
    auto* c = o->AddComponent<SphereCollider>();
    c->SetRadius(radius);
    c->isTrigger = trigger;
    return c;
}

// googletest builds a new fixture for each test, so no collider carries over from one test to the
// next.
class PhysicsQueryTest : public ::testing::Test {
protected:
    test::Harness h;
};

TEST_F(PhysicsQueryTest, ARayThroughAScreenPointHitsTheBlockOrTheFloorBelowItByLayerMask) {
    Camera* camera = nullptr;
    h.LoadScene([&] {
        Box("floor", Vector3(0, -0.5f, 0), Vector3(60, 1, 60), kGroundLayer, "Ground");
        Box("block", Vector3(3, 1, -1), Vector3(2), kBlockLayer, "Obstracle");
        // The camera is about 40.8 from this sphere's centre (39 down, 12 across), so with radius
        // 30 a ray starts outside it and meets its surface before the block or the floor.
        Sphere("detector", Vector3(0, 1, 0), 30, true);  // on layer 0, a trigger over everything
        auto* view = GameObject::Create("camera");
        view->transform()->SetPosition(Vector3(0, 40, -12));  // the build view: high, tilted down
        view->transform()->LookAt(Vector3(0, 0, 0));
        camera = view->AddComponent<Camera>();
    });
    h.Step();
    // Both targets lie on upward faces: the block covers x 2 to 4 with its top at y 2, and (-6, 0,
    // 4) is open floor well beside it.
    Vector2 onBlock(camera->WorldToScreenPoint(Vector3(3, 2, -1)));
    Vector2 onFloor(camera->WorldToScreenPoint(Vector3(-6, 0, 4)));
    const int both = (1 << kGroundLayer) | (1 << kBlockLayer);
    struct Case {
        Vector2 screen;
        int mask;
        const char* hitName;  // null: nothing is hit
        Vector3 point;
    };
    // The last case aims at the floor with the block's layer alone in the mask, so the ray has
    // nothing to hit although the floor is in its way.
    for (Case c : {Case{onBlock, both, "block", Vector3(3, 2, -1)}, Case{onBlock, 1 << kBlockLayer, "block", Vector3(3, 2, -1)},
                   Case{onFloor, both, "floor", Vector3(-6, 0, 4)}, Case{onFloor, 1 << kBlockLayer, nullptr, Vector3(0)}}) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "," << c.screen.y << " mask " << c.mask);
        Ray ray = camera->ScreenPointToRay(c.screen);
        RaycastHit hit;
        bool found = Physics::Raycast(ray, hit, Physics::Infinity, c.mask);
        ASSERT_EQ(found, c.hitName != nullptr);
        if (!found) continue;
        EXPECT_EQ(hit.collider->gameObject()->name, c.hitName);
        EXPECT_NEAR(glm::distance(hit.point, c.point), 0, 0.01f);
        // Distance is measured from the ray's own origin, so the check holds wherever the camera
        // starts its rays.
        EXPECT_NEAR(hit.distance, glm::distance(ray.origin, hit.point), 1e-3f);
        // A hit on a side of the block would have a normal with y near 0; near 1 means that the
        // top face was struck.
        EXPECT_GT(hit.normal.y, 0.99f);
    }
    // The same screen point again: without the block's layer in the mask the ray goes through the
    // block and reaches the floor.
    Ray ray = camera->ScreenPointToRay(onBlock);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray, hit, Physics::Infinity, 1 << kGroundLayer)) << "the floor beneath the block";
    EXPECT_EQ(hit.collider->gameObject()->name, "floor");
    EXPECT_NEAR(hit.point.y, 0, 1e-3f);
    // The camera stands 40 above the floor's top, so a ray cut off at 20 ends in the air.
    EXPECT_FALSE(Physics::Raycast(ray, hit, 20.0f, 1 << kGroundLayer)) << "the floor is farther than 20";
    ASSERT_TRUE(Physics::Raycast(ray, hit)) << "every layer, triggers included";
    EXPECT_EQ(hit.collider->gameObject()->name, "detector");
    // With triggers ignored the detector no longer counts, and the block, nearer than the floor,
    // is the first hit.
    ASSERT_TRUE(Physics::Raycast(ray, hit, Physics::Infinity, Physics::AllLayers, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider->gameObject()->name, "block");
}

TEST_F(PhysicsQueryTest, ARayPastTheEdgeOfTheArenaHitsNothingAndAMovedBlockIsHitWhereItNowStands) {
    GameObject* block = nullptr;
    h.LoadScene([&] {
        Box("floor", Vector3(0, -0.5f, 0), Vector3(10, 1, 10), kGroundLayer);
        block = Box("block", Vector3(0, 1, 0), Vector3(2), kBlockLayer);
    });
    h.Step();
    RaycastHit hit;
    // The floor is 10 wide and ends at x 5, so a ray straight down at x 20 passes beside it.
    EXPECT_FALSE(Physics::Raycast(Ray{Vector3(20, 50, 0), Vector3(0, -1, 0)}, hit));
    block->transform()->SetPosition(Vector3(20, 1, 0));  // queries see it before the next physics stage
    ASSERT_TRUE(Physics::Raycast(Ray{Vector3(20, 50, 0), Vector3(0, -1, 0)}, hit));
    EXPECT_EQ(hit.collider->gameObject(), block);
    // From y 50 down to the block's top at y 2 is 48.
    EXPECT_NEAR(hit.distance, 48, 1e-3f);
}

TEST_F(PhysicsQueryTest, OverlapSphereCountsCollidersTouchingItInTheOrderTheyEnteredTheWorld) {
    std::vector<Collider*> made;
    h.LoadScene([&] {
        // The order of creation here is the order the results must come in, so moving a line
        // changes the expected lists below.
        made.push_back(Sphere("a", Vector3(0, 0, 0), 0.5f));
        made.push_back(Sphere("b", Vector3(4.4f, 0, 0), 0.5f));        // reaches in to 3.9
        made.push_back(Sphere("coin", Vector3(0, 0, 3), 0.3f, true));  // a trigger
        made.push_back(Sphere("far", Vector3(0, 0, 5.6f), 0.5f));      // nearest point 5.1
        // The wall's centre is 5.2 away, outside the query, but its near face is at x -4.9. It is
        // found because the surface counts, not the centre.
        made.push_back(Box("wall", Vector3(-5.2f, 0, 0), Vector3(0.6f, 3, 10), kBlockLayer)->GetComponent<Collider>());
    });
    h.Step();
    auto names = [](const std::vector<Collider*>& found) {
        std::vector<std::string> out;
        for (Collider* c : found) out.push_back(c->gameObject()->name);
        return out;
    };
    using Names = std::vector<std::string>;
    EXPECT_EQ(names(Physics::OverlapSphere(Vector3(0), 5)), (Names{"a", "b", "coin", "wall"}));
    EXPECT_EQ(names(Physics::OverlapSphere(Vector3(0), 5, Physics::AllLayers, QueryTriggerInteraction::Ignore)),
              (Names{"a", "b", "wall"}));
    EXPECT_EQ(names(Physics::OverlapSphere(Vector3(0), 5, 1 << kBlockLayer)), (Names{"wall"}));
    // At 3.8 the sphere b, which starts at 3.9, just drops out, while the coin's nearest point at
    // 2.7 stays in.
    EXPECT_EQ(names(Physics::OverlapSphere(Vector3(0), 3.8f)), (Names{"a", "coin"}));
    EXPECT_EQ(names(Physics::OverlapSphere(Vector3(0, 0, 20), 1)), Names{});
    // Switching a collider off takes it out of the world, and switching it on enters it anew, so
    // it loses its first place and comes last.
    made[0]->SetEnabled(false);
    EXPECT_EQ(names(Physics::OverlapSphere(Vector3(0), 5)), (Names{"b", "coin", "wall"})) << "disabled colliders are out";
    made[0]->SetEnabled(true);
    EXPECT_EQ(names(Physics::OverlapSphere(Vector3(0), 5)), (Names{"b", "coin", "wall", "a"})) << "re-entered last";
}

TEST_F(PhysicsQueryTest, AnObjectWithTwoCollidersIsCountedTwice) {
    h.LoadScene([] {
        auto* zombie = GameObject::Create("zombie");
        zombie->AddComponent<CapsuleCollider>();
        zombie->AddComponent<SphereCollider>()->isTrigger = true;
    });
    h.Step();
    // The result lists colliders, not objects, and triggers are included by default; a caller that
    // wants distinct objects has to remove the repeats.
    EXPECT_EQ(Physics::OverlapSphere(Vector3(0, 0, 1), 1).size(), 2u);
}

TEST_F(PhysicsQueryTest, ScaledAndParentedCollidersAreWhereTheirTransformsPutThem) {
    h.LoadScene([] {
        auto* parent = GameObject::Create("parent");
        parent->transform()->SetPosition(Vector3(10, 0, 0));
        parent->transform()->SetLocalScale(Vector3(2));
        auto* child = GameObject::Create("child", parent->transform());
        child->transform()->SetLocalPosition(Vector3(0, 0, 5));   // world (10, 0, 10)
        child->AddComponent<SphereCollider>()->SetRadius(1);       // world radius 2
    });
    h.Step();
    // The scaled sphere reaches z 12 and this query reaches back to 11.9, so they overlap by 0.1.
    // Had the scale been left out of the radius, the sphere would end at z 11 and be missed.
    EXPECT_EQ(Physics::OverlapSphere(Vector3(10, 0, 12.9f), 1).size(), 1u);
    EXPECT_EQ(Physics::OverlapSphere(Vector3(10, 0, 14.1f), 1).size(), 0u);
}

// The world takes in a collider's pose only when its transform or one above it changed: every
// way of moving one, once and again after a query, puts it where the transform now says. Each case
// runs its own engine.
TEST(PhysicsPoseTest, AColliderIsFoundWhereverItsTransformOrOneAboveItMovesIt) {
    struct Case {
        const char* name;
        // Gets the whole chain, so that a case can move the box or either transform above it.
        std::function<void(Transform& grand, Transform& parent, Transform& box)> move;
        Vector3 now;  // where the box's centre ends up
    };
    // The box starts at (0, 0, 10) under two parents at the origin. Turning the grandparent 90
    // degrees about y swings it to (10, 0, 0), and scaling the parent by 3 pushes it out to z 30.
    std::vector<Case> cases = {
        {"the box itself, twice", [](Transform&, Transform&, Transform& b) {
             b.SetPosition(Vector3(20, 0, 20));
             // The result is unused: the query makes the world take in the first move, so the
             // second one has to be noticed afresh.
             Physics::OverlapSphere(Vector3(0), 1);
             b.Translate(Vector3(0, 0, 10));
         }, Vector3(20, 0, 30)},
        {"its parent", [](Transform&, Transform& p, Transform&) { p.SetLocalPosition(Vector3(-30, 0, 0)); }, Vector3(-30, 0, 10)},
        {"its grandparent turned", [](Transform& g, Transform&, Transform&) { g.SetLocalRotation(Math::Euler(0, 90, 0)); },
         Vector3(10, 0, 0)},
        {"its parent scaled", [](Transform&, Transform& p, Transform&) { p.SetLocalScale(Vector3(3)); }, Vector3(0, 0, 30)},
        {"re-parented in place", [](Transform& g, Transform&, Transform& b) {
             g.SetPosition(Vector3(0, 40, 0));
             // Passing false keeps the local position (0, 0, 10), which under the raised
             // grandparent becomes (0, 40, 10).
             b.SetParent(&g, false);
         }, Vector3(0, 40, 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::Harness local;
        Transform *grand = nullptr, *parent = nullptr, *box = nullptr;
        local.LoadScene([&] {
            grand = GameObject::Create("grand")->transform();
            parent = GameObject::Create("parent", grand)->transform();
            box = Box("box", Vector3(0), Vector3(1), kBlockLayer)->transform();
            box->SetParent(parent, false);
            box->SetLocalPosition(Vector3(0, 0, 10));
        });
        local.Step();
        // Shows that the world already holds the old pose; without it a collider first taken in
        // after the move would pass as well.
        ASSERT_EQ(Physics::OverlapSphere(Vector3(0, 0, 10), 0.1f).size(), 1u);
        c.move(*grand, *parent, *box);
        EXPECT_EQ(Physics::OverlapSphere(c.now, 0.1f).size(), 1u) << "at once, for queries";
        local.Step();
        // The old place must be empty too, so the box was moved and not entered a second time.
        EXPECT_EQ(Physics::OverlapSphere(Vector3(0, 0, 10), 0.1f).size(), 0u);
        EXPECT_EQ(Physics::OverlapSphere(c.now, 0.1f).size(), 1u);
    }
}

}  // namespace
