// SPDX-License-Identifier: MIT
// Registered templates and scenes are built once at start so that a name no table holds stops the
// game there; the check leaves nothing behind and wakes nothing.
#include <gtest/gtest.h>

#include "engine/animation/AnimationSystem.h"
#include "platform/animation.h"
#include "platform/data.h"
#include "platform/render.h"
#include "support/Harness.h"

namespace {

// Registers templates and scenes, some naming content that no table holds, then runs
// CheckTemplates or CheckScenes over them. A wrong name must surface as a DataError whose whole
// text matches, and the engine's object count must be the same before and after the check. Probe
// adds to a static counter when it wakes; the counter outlives a single test, so the tests that
// read it set it to zero first.
struct Probe : Component {
    static inline int awoken = 0;
    void Awake() override { ++awoken; }
};

// Uses the three names in three places: the model under the root, the effect on a child object,
// the controller on the root itself. With valid names it serves as the template that must pass.
GameObject* Build(const char* model, const char* effect, const char* controller) {
    GameObject* root = GameObject::Create("probe");
    root->AddComponent<Probe>();
    BuildModel(model, root->transform());
    GameObject::Create("fx", root->transform())->AddComponent<ParticleSystem>()->SetEffect(effect);
    root->AddComponent<Animator>(controller);
    return root;
}

TEST(TemplateCheckTest, UnknownNamesStopTheStartWithTheTableAndTheTemplate) {
    // Each row has one wrong name and two valid ones, so the message can only come from the table
    // under test.
    struct Case {
        const char* model;
        const char* effect;
        const char* controller;
        const char* message;
    };
    const Case cases[] = {
        {"dragon", "fire", "zombie", "models.json: models: no model named \"dragon\", which the template \"probe\" uses"},
        {"zombie", "confetti", "zombie", "effects.json: effects: no effect named \"confetti\", which the template \"probe\" uses"},
        {"zombie", "fire", "waltz", "animators.json: controllers: no animation controller \"waltz\", which the template \"probe\" uses"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        test::Harness h;
        RegisterTemplate("fine", [] { return Build("zombie", "fire", "zombie"); });
        // The row is captured by value, so the registered builder does not depend on the loop
        // variable.
        RegisterTemplate("probe", [c] { return Build(c.model, c.effect, c.controller); });
        // Counted after registering and before the check, so that objects left by a build that
        // threw halfway would show in the comparison below.
        const size_t objects = h.engine().objects().size();
        try {
            CheckTemplates();
            // ADD_FAILURE records the failure without leaving the test, so the object count is
            // still compared.
            ADD_FAILURE() << "accepted";
        } catch (const DataError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        EXPECT_EQ(h.engine().objects().size(), objects);
    }
}

TEST(TemplateCheckTest, CheckingBuildsNothingThatStaysOrWakes) {
    test::Harness h;
    Probe::awoken = 0;
    RegisterTemplate("fine", [] { return Build("zombie", "fire", "zombie"); });
    const size_t objects = h.engine().objects().size();
    CheckTemplates();
    // A frame runs before the counts are read, so anything left waiting to wake would have had its
    // chance.
    h.Step();
    EXPECT_EQ(h.engine().objects().size(), objects);
    EXPECT_EQ(Probe::awoken, 0);
    // In play the same template builds and wakes as usual.
    ASSERT_NE(Instantiate(Template{"fine"}, {}, Math::Identity()), nullptr);
    // The build carries a single Probe, on its root, and the counter was still 0, so one instance
    // gives exactly 1.
    EXPECT_EQ(Probe::awoken, 1);
}

// A screen controller shows panels by their paths under the animator's object.
TEST(TemplateCheckTest, AScenesAnimatorShowingAnObjectItsCanvasLacksStopsTheStart) {
    struct Case {
        const char* shown;
        const char* message;  // empty: accepted
    };
    const Case cases[] = {
        {"Screens/Main", ""},
        {"Screens/Mian", "animators.json: controllers: \"screens\" shows \"Screens/Mian\", which \"Canvas\" does not "
                         "hold, which the scene \"probe\" uses"},
        {"Main", "animators.json: controllers: \"screens\" shows \"Main\", which \"Canvas\" does not hold, which the "
                 "scene \"probe\" uses"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        test::Harness h;
        // The row's path is spliced into the state's "activate" list; the second row yields
        // "activate":["Screens/Mian"].
        h.engine().GetSystem<engine::AnimationSystem>()->AddContent(DataNode::Parse(
            std::string(R"({"controllers":{"screens":{"states":[{"name":"Main","activate":[")") + c.shown +
                R"("]},{"name":"Other"}]}}})",
            "test.json"));
        Probe::awoken = 0;
        SceneManager::RegisterScene(0, "fine", [] { return std::vector<SceneStep>{}; });
        SceneManager::RegisterScene(5, "probe", [] {
            // The first step builds Canvas/Screens/Main and the second finds the canvas by name
            // and gives it the animator, so the fault appears only if the check runs both, in
            // order. "Main" does exist, but one level further down than that path says.
            return std::vector<SceneStep>{[] {
                GameObject* canvas = GameObject::Create("Canvas");
                canvas->AddComponent<Probe>();
                GameObject::Create("Main", GameObject::Create("Screens", canvas->transform())->transform());
            }, [] { GameObject::Find("Canvas")->AddComponent<Animator>("screens"); }};
        });
        const size_t objects = h.engine().objects().size();
        try {
            CheckScenes();
            // Reached only when the check accepts the scene, which is right just for the row with
            // the empty message.
            EXPECT_STREQ(c.message, "");
        } catch (const DataError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        EXPECT_EQ(h.engine().objects().size(), objects);
        EXPECT_EQ(Probe::awoken, 0);
    }
}

}  // namespace
