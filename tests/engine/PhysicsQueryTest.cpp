// Ray casts through screen points and sphere overlaps on the real collision world.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/physics.h"
#include "support/Harness.h"

namespace {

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

Collider* Sphere(const std::string& name, Vector3 at, float radius, bool trigger = false) {
    auto* o = GameObject::Create(name);
    o->transform()->SetPosition(at);
    auto* c = o->AddComponent<SphereCollider>();
    c->SetRadius(radius);
    c->isTrigger = trigger;
    return c;
}

// A perspective camera high above the arena looking down, as the build view has it; screen pixels
// have their origin at the bottom left.
Ray ScreenPointToRay(Vector2 screen, Vector3 eye, Vector3 target) {
    Vector2 size(540, 960);
    Matrix4 view = glm::lookAt(eye, target, Vector3(0, 0, 1));
    Matrix4 proj = glm::perspective(glm::radians(60.0f), size.x / size.y, 0.3f, 1000.0f);
    Vector4 viewport(0, 0, size.x, size.y);
    Vector3 nearPoint = glm::unProject(Vector3(screen, 0.0f), view, proj, viewport);
    Vector3 farPoint = glm::unProject(Vector3(screen, 1.0f), view, proj, viewport);
    return Ray{nearPoint, glm::normalize(farPoint - nearPoint)};
}

class PhysicsQueryTest : public ::testing::Test {
protected:
    test::Harness h;
};

TEST_F(PhysicsQueryTest, ARayThroughAScreenPointHitsTheBlockOrTheFloorBelowItByLayerMask) {
    h.LoadScene([] {
        Box("floor", Vector3(0, -0.5f, 0), Vector3(60, 1, 60), kGroundLayer, "Ground");
        Box("block", Vector3(3, 1, -1), Vector3(2), kBlockLayer, "Obstracle");
        Sphere("detector", Vector3(0, 1, 0), 30, true);  // on layer 0, a trigger over everything
    });
    h.Step();
    Vector3 eye(3, 40, -1.01f);
    Ray ray = ScreenPointToRay(Vector2(270, 480), eye, Vector3(3, 0, -1));
    struct Case {
        int mask;
        const char* hitName;
        float hitY;
    };
    for (Case c : {Case{(1 << kGroundLayer) | (1 << kBlockLayer), "block", 2.0f}, Case{1 << kGroundLayer, "floor", 0.0f},
                   Case{1 << kBlockLayer, "block", 2.0f}}) {
        SCOPED_TRACE(c.mask);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(ray, hit, Physics::Infinity, c.mask));
        EXPECT_EQ(hit.collider->gameObject()->name, c.hitName);
        EXPECT_NEAR(hit.point.y, c.hitY, 1e-3f);
        EXPECT_NEAR(hit.point.x, 3, 0.05f);
        EXPECT_NEAR(hit.distance, glm::distance(ray.origin, hit.point), 1e-3f);
        EXPECT_GT(hit.normal.y, 0.99f);
    }
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(ray, hit, Physics::Infinity, 1 << 20)) << "nothing on that layer";
    EXPECT_FALSE(Physics::Raycast(ray, hit, 20.0f, 1 << kGroundLayer)) << "the floor is farther than 20";
    ASSERT_TRUE(Physics::Raycast(ray, hit)) << "every layer, triggers included";
    EXPECT_EQ(hit.collider->gameObject()->name, "detector");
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
    EXPECT_FALSE(Physics::Raycast(Ray{Vector3(20, 50, 0), Vector3(0, -1, 0)}, hit));
    block->transform()->SetPosition(Vector3(20, 1, 0));  // queries see it before the next physics stage
    ASSERT_TRUE(Physics::Raycast(Ray{Vector3(20, 50, 0), Vector3(0, -1, 0)}, hit));
    EXPECT_EQ(hit.collider->gameObject(), block);
    EXPECT_NEAR(hit.distance, 48, 1e-3f);
}

TEST_F(PhysicsQueryTest, OverlapSphereCountsCollidersTouchingItInTheOrderTheyEnteredTheWorld) {
    std::vector<Collider*> made;
    h.LoadScene([&] {
        made.push_back(Sphere("a", Vector3(0, 0, 0), 0.5f));
        made.push_back(Sphere("b", Vector3(4.4f, 0, 0), 0.5f));        // reaches in to 3.9
        made.push_back(Sphere("coin", Vector3(0, 0, 3), 0.3f, true));  // a trigger
        made.push_back(Sphere("far", Vector3(0, 0, 5.6f), 0.5f));      // nearest point 5.1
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
    EXPECT_EQ(names(Physics::OverlapSphere(Vector3(0), 3.8f)), (Names{"a", "coin"}));
    EXPECT_EQ(names(Physics::OverlapSphere(Vector3(0, 0, 20), 1)), Names{});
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
    EXPECT_EQ(Physics::OverlapSphere(Vector3(10, 0, 12.9f), 1).size(), 1u);
    EXPECT_EQ(Physics::OverlapSphere(Vector3(10, 0, 14.1f), 1).size(), 0u);
}

}  // namespace
