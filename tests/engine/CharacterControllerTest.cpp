// SPDX-License-Identifier: MIT
// The character mover on the real collision world: standing, walking, sliding and falling.
#include <gtest/gtest.h>

#include "platform/physics.h"
#include "support/Harness.h"

namespace {

// Moves like the archer does: horizontal speed kept from the last grounded frame, gravity added.
class Walker : public Component {
public:
    Vector3 input{0.0f};
    float speed = 5.0f;
    float gravity = 10.0f;
    // Velocity in units per second, carried from frame to frame. In the air only its y part
    // changes, which is what keeps the horizontal speed through a fall.
    Vector3 moveDirection{0.0f};
    int groundedFrames = 0;
    float lowest = 1e9f;

protected:
    void Update() override {
        auto* cc = gameObject()->GetComponent<CharacterController>();
        // Read before this frame's Move, so it tells how the previous move ended.
        if (cc->isGrounded()) {
            // Replaces y as well, so the fall speed gathered so far is dropped on landing.
            moveDirection = input * speed;
            ++groundedFrames;
        }
        // Gravity is added on the ground too. At 1/30 s a frame it gives 0.33 units per second,
        // about 0.011 units of downward push, and that contact keeps the mover grounded for the
        // next frame.
        moveDirection.y -= gravity * Time::deltaTime();
        cc->Move(moveDirection * Time::deltaTime());
        lowest = std::min(lowest, transform()->position().y);
    }
};

// The position is the box's centre: a height of 1 at y = -0.5 puts the top at 0.
GameObject* Box(Vector3 at, Vector3 size) {
    auto* o = GameObject::Create("box");
    o->transform()->SetPosition(at);
    o->AddComponent<BoxCollider>()->SetSize(size);
    return o;
}

class CharacterControllerTest : public ::testing::Test {
protected:
    test::Harness h;
    Walker* walker = nullptr;
    CharacterController* cc = nullptr;

    void Arena(Vector3 start) {
        h.LoadScene([&] {
            Box(Vector3(0, -0.5f, 0), Vector3(10, 1, 10));  // floor top at y = 0, edges at +-5
            Box(Vector3(-3, 1, 0), Vector3(1, 2, 10));       // a wall along z at x = -3
            auto* archer = GameObject::Create("archer");
            archer->transform()->SetPosition(start);
            cc = archer->AddComponent<CharacterController>();
            cc->SetRadius(0.4f);
            cc->SetHeight(1.8f);
            cc->SetCenter(Vector3(0, 0.9f, 0));  // origin at the feet
            auto* trigger = GameObject::Create("range", archer->transform());
            trigger->AddComponent<SphereCollider>()->isTrigger = true;  // never blocks its own mover
            walker = archer->AddComponent<Walker>();
        });
    }
};

TEST_F(CharacterControllerTest, AMoverOnTheFloorSettlesAndStaysGroundedStandingOrWalking) {
    Arena(Vector3(0, 0.5f, 0));
    // A drop of 0.5 under gravity 10 takes about 0.32 s, so one second leaves time to settle.
    h.StepSeconds(1);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(cc->transform()->position().y, 0.0f, 0.05f);
    walker->input = Vector3(0, 0, 1);
    int before = walker->groundedFrames;
    h.StepSeconds(0.5f);
    // Half a second is 15 frames of 1/30 s; one frame off the floor would make the count 14.
    EXPECT_EQ(walker->groundedFrames - before, 15) << "grounded in every frame of the walk";
    // 5 units per second for 0.5 s.
    EXPECT_NEAR(cc->transform()->position().z, 2.5f, 0.2f);
    EXPECT_GT(cc->transform()->position().y, -0.01f);
    EXPECT_NEAR(glm::length(cc->velocity()), 5.0f, 0.3f);
}

TEST_F(CharacterControllerTest, AMoverWalkingOffTheEdgeKeepsItsSpeedAndFallsBelowMinusThree) {
    Arena(Vector3(3, 0, 0));
    // A few frames on the floor first, because input is taken up only while grounded.
    h.Step(3);
    walker->input = Vector3(1, 0, 0);
    ASSERT_TRUE(h.StepUntil([&] { return !cc->isGrounded(); }, 2)) << "it leaves the floor";
    float x = cc->transform()->position().x;
    EXPECT_GT(x, 5.0f);
    walker->input = Vector3(0);  // the stick is ignored in the air
    ASSERT_TRUE(h.StepUntil([&] { return cc->transform()->position().y < -3; }, 3));
    // Falling 3 units takes about 0.77 s, which at speed 5 carries it some 3.9 units, well over
    // the 2 asked for.
    EXPECT_GT(cc->transform()->position().x - x, 2.0f) << "horizontal speed carried through the fall";
    EXPECT_FALSE(cc->isGrounded());
}

TEST_F(CharacterControllerTest, AWallStopsTheMoverAndItSlidesAlongIt) {
    Arena(Vector3(-1, 0, 0));
    h.Step(3);
    // Normalized, so each axis gets about 0.71 of the speed: 3.5 units along z in the second
    // below, past 2.5 but short of the floor's edge at 5.
    walker->input = Math::Normalized(Vector3(-1, 0, 1));
    h.StepSeconds(1);
    Vector3 p = cc->transform()->position();
    // The wall's centre is at -3 and it is 1 thick, so its face is at -2.5; the radius of 0.4
    // keeps the origin at -2.1.
    EXPECT_NEAR(p.x, -2.5f + 0.4f, 0.05f) << "against the wall's face, skin kept";
    EXPECT_GT(p.z, 2.5f) << "slides along it";
    // A direct move, into the wall and slightly down, so that one call reports both contacts.
    int flags = cc->Move(Vector3(-0.1f, -0.01f, 0));
    EXPECT_TRUE(flags & CollisionFlags::Sides);
    EXPECT_TRUE(flags & CollisionFlags::Below);
}

TEST_F(CharacterControllerTest, TriggersDoNotBlockTheMover) {
    h.LoadScene([&] {
        Box(Vector3(0, -0.5f, 0), Vector3(10, 1, 10));
        auto* coin = Box(Vector3(0, 0.5f, 2), Vector3(1));
        coin->GetComponent<Collider>()->isTrigger = true;
        auto* archer = GameObject::Create("archer");
        cc = archer->AddComponent<CharacterController>();
        cc->SetCenter(Vector3(0, 1, 0));
        walker = archer->AddComponent<Walker>();
        walker->input = Vector3(0, 0, 1);
    });
    h.StepSeconds(1);
    // The coin covers z from 1.5 to 2.5, so a blocked mover would stop before 1.5.
    EXPECT_GT(cc->transform()->position().z, 4.0f);
}

}  // namespace
