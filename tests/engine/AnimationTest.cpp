// SPDX-License-Identifier: MIT
// Animation controllers: transitions, clip time and speed, events, enabling, swapping, posing,
// screens that show panels per state, and the simple clip player.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/animation/AnimationSystem.h"
#include "platform/animation.h"
#include "platform/render.h"
#include "support/Harness.h"

namespace {

// Controllers made for these tests, added beside the shipped ones.
constexpr const char* kTestContent = R"({
  "clips": {
    "T.Loop": { "duration": 1.0, "events": [ { "time": 0, "operation": "Begin" }, { "time": 0.5, "operation": "Mid" } ],
                "tracks": { "Arm": { "rotation": [[0, [0, 0, 0]], [0.5, [90, 0, 0]], [1, [0, 0, 0]]] } } },
    "T.Short": { "duration": 0.1, "events": [ { "time": 0.05, "operation": "Tick" } ] },
    "T.Once": { "duration": 0.5, "loop": false, "events": [ { "time": 0.5, "operation": "End" } ],
                "tracks": { "Leg": { "position": [[0, [0, 0, 0]], [0.5, [0, 1, 0]]] } } },
    "T.Other": { "duration": 2.0, "events": [ { "time": 1.0, "operation": "Other" } ] }
  },
  "controllers": {
    "t.loop": {
      "parameters": { "Rate": { "type": "float", "default": 1 }, "Period": { "type": "float", "default": 1 } },
      "states": [ { "name": "Loop", "clip": "T.Loop", "speedParameter": "Rate" } ]
    },
    "t.short": {
      "parameters": { "Rate": { "type": "float", "default": 1 } },
      "states": [ { "name": "Short", "clip": "T.Short", "speedParameter": "Rate" } ]
    },
    "t.period": {
      "parameters": { "Period": { "type": "float", "default": 1 } },
      "states": [ { "name": "Loop", "clip": "T.Loop", "speedParameter": "Period", "speedInverse": true } ]
    },
    "t.switch": {
      "parameters": { "Flag": "bool", "Count": { "type": "int", "default": 0 }, "Level": "float", "Go": "trigger" },
      "states": [ { "name": "A", "clip": "T.Loop", "activate": ["PanelA", "Shared"] },
                  { "name": "B", "clip": "T.Once", "activate": ["PanelB", "Shared"] },
                  { "name": "C" } ],
      "transitions": [
        { "from": "A", "to": "B", "when": ["Flag"] },
        { "from": "A", "to": "B", "when": ["Count == 2"] },
        { "from": "A", "to": "B", "when": ["Count >= 5"] },
        { "from": "A", "to": "B", "when": ["Level > 0.5"] },
        { "from": "A", "to": "C", "when": ["Go"] },
        { "from": "B", "to": "A", "when": ["!Flag", "Count == 0", "Level <= 0.5"], "exitTime": 1 },
        { "from": "C", "to": "A", "when": ["Count != 0"], "duration": 0.5 }
      ]
    },
    "t.alt": {
      "parameters": { "Flag": { "type": "bool", "default": true } },
      "states": [ { "name": "Other", "clip": "T.Other" } ]
    }
  }
})";

// Records the operations its object's clips call, with the frame they came in.
class Receiver : public Component {
public:
    // Kept in call order; a frame number that repeats for one operation means it fired more than
    // once in that frame.
    std::vector<std::pair<std::string, std::int64_t>> calls;
    // Runs after the call is recorded, so a test can act on the animator from within an event and
    // still see that event counted.
    std::function<void(const std::string&)> onCall;
    Receiver() {
        // These are the operations named by the clips in kTestContent. The lambda may keep op
        // after the loop because it points to a string literal.
        for (const char* op : {"Begin", "Mid", "Tick", "End", "Other"})
            RegisterOperation(op, [this, op] {
                calls.emplace_back(op, Time::frameCount());
                if (onCall) onCall(op);
            });
    }
    std::vector<std::int64_t> Frames(std::string_view op) const {
        std::vector<std::int64_t> out;
        for (auto& [name, frame] : calls)
            if (name == op) out.push_back(frame);
        return out;
    }
};

class AnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The content has to be in the system before Make, which gives its animator a controller
        // by name.
        h.engine().GetSystem<engine::AnimationSystem>()->AddContent(DataNode::Parse(kTestContent, "test.json"));
    }
    // An object with the animator, a receiver and the parts the test clips pose.
    Animator* Make(const std::string& controller) {
        // Each call loads a new scene and points the members at the new objects, so a test can
        // call Make again for a fresh actor; pointers kept from an earlier call are then out of
        // date.
        h.LoadScene([&] {
            root = GameObject::Create("actor");
            // The arm sits a level deeper, under Body, while the clip's track says just "Arm", so
            // parts have to be found by name below the root and not only among its children.
            arm = GameObject::Create("Arm", GameObject::Create("Body", root->transform())->transform());
            leg = GameObject::Create("Leg", root->transform());
            // A rest height other than zero lets a test tell a track that adds to the rest pose
            // from one that replaces it.
            leg->transform()->SetLocalPosition({0, 0.5f, 0});
            // The names in the "activate" lists of t.switch.
            for (const char* p : {"PanelA", "PanelB", "Shared"}) GameObject::Create(p, root->transform());
            receiver = root->AddComponent<Receiver>();
            animator = root->AddComponent<Animator>(controller);
        });
        return animator;
    }
    bool Active(const char* child) { return root->transform()->Find(child)->gameObject()->activeSelf(); }

    test::Harness h;
    GameObject* root = nullptr;
    GameObject* arm = nullptr;
    GameObject* leg = nullptr;
    Receiver* receiver = nullptr;
    Animator* animator = nullptr;
};

using Frames = std::vector<std::int64_t>;

// Frame n ends at clip time n/30: the event at 0.5 s is reached in frame 15, and once per loop after.
TEST_F(AnimationTest, ClipEventsFireOncePerLoopInTheFrameThatReachesThem) {
    Make("t.loop");
    h.Step(90);
    EXPECT_EQ(receiver->Frames("Mid"), (Frames{15, 45, 75}));
    // Time 0 counts as reached in frame 1 and again whenever a loop ends: frame 30 ends at exactly
    // 1.0 s, which is also time 0 of the next loop. Hence four calls in three loops.
    EXPECT_EQ(receiver->Frames("Begin"), (Frames{1, 30, 60, 90}));
}

TEST_F(AnimationTest, FramesThatStepOverEventTimesOrWholeLoopsMissNone) {
    struct Case {
        float rate;
        int frames;
        size_t expected;
    };
    // The 0.1 s clip's event is at 0.05 s: frames of 1/30 s step over it; at rate 4 a frame covers
    // more than a whole loop, so some frames fire it twice.
    for (Case c : {Case{1, 30, 10}, Case{4, 30, 40}, Case{0.5f, 60, 10}}) {
        // The expected count is the number of loops played: 30 frames at rate 1 are 1 s, or 10
        // loops of 0.1 s; at rate 4 they are 4 s, or 40 loops; 60 frames at rate 0.5 are 1 s
        // again.
        Make("t.short")->SetFloat("Rate", c.rate);
        h.Step(c.frames);
        EXPECT_EQ(receiver->calls.size(), c.expected) << "rate " << c.rate;
        size_t twice = 0;
        auto frames = receiver->Frames("Tick");
        for (size_t i = 1; i < frames.size(); ++i) twice += frames[i] == frames[i - 1];
        // A frame covers rate / 30 s of clip. At rate 4 that is 0.133 s, longer than the 0.1 s
        // loop, so two events must share a frame somewhere; at 1 and 0.5 it is 0.033 s and 0.017
        // s, so none may.
        EXPECT_EQ(twice > 0, c.rate * (1.0f / 30.0f) > 0.1f) << "rate " << c.rate;
    }
}

TEST_F(AnimationTest, AFloatParameterScalesTheClipSpeed) {
    Make("t.loop")->SetFloat("Rate", 2);
    h.Step(15);
    EXPECT_NEAR(animator->normalizedTime(), 1.0f, 1e-4f);
    // 0.25 s is 7.5 frames, so frame 8 is the first to reach the event.
    EXPECT_EQ(receiver->Frames("Mid"), (Frames{8}));  // 0.5 s of clip at 2x: 0.25 s of game time
    animator->SetFloat("Rate", 0);
    // At rate 0 the clip stands still, though the controller is enabled and frames go by.
    h.Step(30);
    EXPECT_NEAR(animator->normalizedTime(), 1.0f, 1e-4f);
}

TEST_F(AnimationTest, AnInverseSpeedParameterIsThePeriodOfOneLoop) {
    Make("t.period")->SetFloat("Period", 0.5f);  // one loop every 0.5 s
    h.Step(30);
    // A period of 0.5 s plays the 1 s clip at double speed. The event falls at 0.25 s and 0.75 s
    // of game time, which is 7.5 and 22.5 frames, so frames 8 and 23 reach it.
    EXPECT_EQ(receiver->Frames("Mid"), (Frames{8, 23}));
    // Normalized time goes on counting past 1: two finished loops read 2, not 0.
    EXPECT_NEAR(animator->normalizedTime(), 2.0f, 1e-4f);
}

TEST_F(AnimationTest, ADisabledControllerHoldsItsPoseAndFiresNothing) {
    Make("t.loop");
    h.Step(10);
    Quaternion pose = arm->transform()->localRotation();
    float time = animator->stateTime();
    animator->SetEnabled(false);
    h.Step(60);
    EXPECT_TRUE(receiver->Frames("Mid").empty());
    // Exact equality is meant: a disabled controller must not write the pose again, not even a
    // nearly equal one.
    EXPECT_EQ(arm->transform()->localRotation(), pose);
    EXPECT_EQ(animator->stateTime(), time);
    animator->SetEnabled(true);
    h.Step(5);  // 10 + 5 frames of clip time: the event at 0.5 s
    // Frame numbers count the disabled time, clip time does not: 10 + 60 + 5 = 75 frames, but 15
    // of clip.
    EXPECT_EQ(receiver->Frames("Mid"), (Frames{75}));
}

TEST_F(AnimationTest, AnInactiveObjectsControllerStandsStill) {
    Make("t.loop");
    // Switched off before the first step, so not even the Begin event at time 0 may fire.
    root->SetActive(false);
    h.Step(30);
    EXPECT_TRUE(receiver->calls.empty());
    EXPECT_EQ(animator->stateTime(), 0.0f);
}

TEST_F(AnimationTest, AnEventThatDisablesItsAnimatorStopsTheRestOfThatStep) {
    Make("t.short")->SetFloat("Rate", 10);  // 3.3 loops a frame
    receiver->onCall = [this](const std::string&) { animator->SetEnabled(false); };
    // The first frame covers 0.333 s of clip, which holds the events at 0.05, 0.15 and 0.25 s. The
    // first one disables the animator, so the other two must be dropped, and the next two frames
    // add none.
    h.Step(3);
    EXPECT_EQ(receiver->calls.size(), 1u);
}

TEST_F(AnimationTest, TransitionsTestBoolIntFloatAndTriggerConditions) {
    struct Case {
        const char* what;
        std::function<void(Animator&)> set;
        // The state expected one frame after the value is set.
        const char* state;
    };
    // Count at 3 meets neither == 2 nor >= 5, and Level > 0.5 is strict, so 0.5 itself stays in A.
    // A float set on the int Count is not converted, and names are case-sensitive.
    std::vector<Case> cases = {
        {"bool true", [](Animator& a) { a.SetBool("Flag", true); }, "B"},
        {"int equal", [](Animator& a) { a.SetInteger("Count", 2); }, "B"},
        {"int not equal", [](Animator& a) { a.SetInteger("Count", 3); }, "A"},
        {"int at least", [](Animator& a) { a.SetInteger("Count", 5); }, "B"},
        {"float above", [](Animator& a) { a.SetFloat("Level", 0.75f); }, "B"},
        {"float at threshold", [](Animator& a) { a.SetFloat("Level", 0.5f); }, "A"},
        {"trigger", [](Animator& a) { a.SetTrigger("Go"); }, "C"},
        {"wrong type", [](Animator& a) { a.SetFloat("Count", 2); }, "A"},
        {"unknown name", [](Animator& a) { a.SetBool("flag", true); }, "A"},
    };
    for (auto& c : cases) {
        Make("t.switch");
        // Settles the actor in A with default values, so that what follows comes from the one
        // value the case sets.
        h.Step(2);
        c.set(*animator);
        EXPECT_EQ(animator->currentState(), "A") << c.what << ": transitions wait for the animation stage";
        h.Step();
        EXPECT_EQ(animator->currentState(), c.state) << c.what;
    }
}

TEST_F(AnimationTest, ATriggerIsUsedUpByTheTransitionThatTestsIt) {
    Make("t.switch")->SetTrigger("Go");
    h.Step();
    EXPECT_EQ(animator->currentState(), "C");
    // GetBool reads triggers too; false here means the transition has consumed it.
    EXPECT_FALSE(animator->GetBool("Go"));
    animator->SetInteger("Count", 1);
    h.Step();
    EXPECT_EQ(animator->currentState(), "A");
    // Count at 1 meets none of the conditions for leaving A, so a trigger still set would be the
    // one thing able to take it back to C.
    h.Step(3);
    EXPECT_EQ(animator->currentState(), "A");
}

TEST_F(AnimationTest, AnExitTimeHoldsTheTransitionUntilTheClipHasPlayed) {
    Make("t.switch")->SetBool("Flag", true);
    h.Step();
    ASSERT_EQ(animator->currentState(), "B");
    // With the flag cleared, Count at 0 and Level not above 0.5, the conditions for returning to A
    // hold at once; the exit time is what keeps it in B.
    animator->SetBool("Flag", false);
    h.Step(14);  // 0.5 s clip: 14 frames in B is short of its end
    EXPECT_EQ(animator->currentState(), "B");
    // B was entered in frame 1, so this reaches frame 17, past the 15 frames that one play of 0.5
    // s takes.
    h.Step(2);
    EXPECT_EQ(animator->currentState(), "A");
}

TEST_F(AnimationTest, UnknownParametersChangeNothingAndAreLoggedOncePerName) {
    Make("t.switch");
    animator->SetBool("Missing", true);
    // Repeated on purpose: the second call must not add a second log line.
    animator->SetBool("Missing", true);
    // An integer set on a bool parameter is refused and logged, and Flag stays false.
    animator->SetInteger("Flag", 1);
    EXPECT_FALSE(animator->HasParameter("Missing"));
    EXPECT_FALSE(animator->GetBool("Missing"));
    EXPECT_FALSE(animator->GetBool("Flag"));
    int lines = 0;
    for (auto& l : h.engine().recentLog()) lines += l.find("\"Missing\"") != std::string::npos;
    EXPECT_EQ(lines, 1);
    EXPECT_TRUE(h.LogContains("not a int parameter: \"Flag\""));
}

TEST_F(AnimationTest, SwappingTheControllerResetsParametersAndPlaysTheNewClips) {
    Make("t.switch")->SetInteger("Count", 7);
    // Count at 7 meets >= 5, so the old controller has already left its first state when it is
    // swapped.
    h.Step();
    animator->SetController(AnimatorController{"t.alt"});
    // The swap takes effect without a step: name, state and default values can be read straight
    // away.
    EXPECT_EQ(animator->controllerName(), "t.alt");
    EXPECT_EQ(animator->currentState(), "Other");
    EXPECT_TRUE(animator->GetBool("Flag"));  // the new controller's default
    EXPECT_FALSE(animator->HasParameter("Count"));
    h.Step(30);
    // One frame passed before the swap, and the event at 1.0 s takes 30 frames of the new clip: 1
    // + 30 = 31.
    EXPECT_EQ(receiver->Frames("Other"), (Frames{31}));
    EXPECT_TRUE(receiver->Frames("Mid").empty());
}

TEST_F(AnimationTest, AnUnknownControllerLeavesAnInertAnimatorAndOneLogLine) {
    Make("no.such.controller");
    // Setting a parameter and stepping must both do no harm when there is no controller behind the
    // animator.
    animator->SetBool("Flag", true);
    h.Step(3);
    EXPECT_EQ(animator->currentState(), "");
    EXPECT_TRUE(h.LogContains("no animation controller \"no.such.controller\""));
}

TEST_F(AnimationTest, ClipsPoseThePartsFromTheirRestPose) {
    Make("t.loop");
    arm->transform()->SetLocalPosition({0.3f, 0, 0});
    h.Step(15);  // halfway: 90 degrees about x
    Vector3 e = Math::EulerAngles(arm->transform()->localRotation());
    EXPECT_NEAR(e.x, 90.0f, 0.5f);
    EXPECT_EQ(arm->transform()->localPosition(), Vector3(0.3f, 0, 0));  // no position track: rest
    h.Step(15);
    // Frame 30 ends at 1.0 s, where the last key and the first key of the next loop are both zero,
    // so the wrap shows no jump.
    EXPECT_NEAR(glm::angle(arm->transform()->localRotation()), 0.0f, 1e-3f);
}

TEST_F(AnimationTest, ANonLoopingClipHoldsItsLastKeyAndFiresItsEndOnce) {
    Make("t.switch")->SetBool("Flag", true);
    // Twice the clip's length: it ends in frame 15 and holds for 15 more. Flag stays true, which
    // keeps B from returning to A.
    h.Step(30);
    EXPECT_EQ(receiver->Frames("End"), (Frames{15}));  // entered and advanced in frame 1
    EXPECT_NEAR(leg->transform()->localPosition().y, 1.5f, 1e-4f);  // rest 0.5 + key 1
}

TEST_F(AnimationTest, LeavingAStateReturnsItsPartsToRestThroughTheCrossFade) {
    Make("t.switch")->SetTrigger("Go");  // A -> C at once: C poses nothing
    h.Step(1);
    EXPECT_EQ(animator->currentState(), "C");
    animator->SetInteger("Count", 1);  // C -> A with a 0.5 s fade
    // The 48 degrees come from 8 frames, or 0.267 s, on the way to 90 degrees at 0.5 s. The fade
    // lasts 15 frames, so A's weight is 8/15, and 48 * 8/15 = 25.6.
    h.Step(8);  // A alone would hold the arm at 48 degrees; 8/15 of the way from rest is 25.6
    EXPECT_NEAR(Math::EulerAngles(arm->transform()->localRotation()).x, 25.6f, 1.0f);
    h.Step(7);  // the fade is over: A's own pose, 90 degrees at 0.5 s
    EXPECT_NEAR(Math::EulerAngles(arm->transform()->localRotation()).x, 90.0f, 0.5f);
}

TEST_F(AnimationTest, AStateShowsItsObjectsAndHidesTheOtherStatesObjects) {
    Make("t.switch");
    h.Step();
    EXPECT_TRUE(Active("PanelA"));
    EXPECT_FALSE(Active("PanelB"));
    EXPECT_TRUE(Active("Shared"));
    animator->SetBool("Flag", true);
    h.Step();
    EXPECT_FALSE(Active("PanelA"));
    EXPECT_TRUE(Active("PanelB"));
    // Both states list Shared, so leaving A must not hide it as it hides PanelA.
    EXPECT_TRUE(Active("Shared"));
    animator->SetTrigger("Go");  // B has no transition on Go: nothing changes
    h.Step();
    EXPECT_TRUE(Active("PanelB"));
}

TEST_F(AnimationTest, EventsReachEveryComponentThatHasTheOperationAndAreLoggedWhenNoneHas) {
    Make("t.short");
    // Added after the animator, and still it must get the events.
    auto* second = root->AddComponent<Receiver>();
    h.Step(3);
    // Frame 1 ends at 0.033 s and frame 2 at 0.067 s, so the event at 0.05 s falls in frame 2. The
    // next one, at 0.15 s, lies beyond these three frames.
    EXPECT_EQ(receiver->Frames("Tick"), (Frames{2}));
    EXPECT_EQ(second->Frames("Tick"), (Frames{2}));

    Make("t.loop");
    // The animator stays, but no component on the object has the operation any longer.
    Destroy(receiver);
    // 40 frames reach the event in frame 15 but not its next turn in frame 45, so one line is due.
    h.Step(40);
    int lines = 0;
    for (auto& l : h.engine().recentLog()) lines += l.find("animation event \"Mid\"") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

TEST_F(AnimationTest, TheTraceRecordsParameterSetsStatesAndEvents) {
    Make("t.switch")->SetBool("Flag", true);
    // One frame past the End event, which comes in frame 15.
    h.Step(16);
    auto has = [&](std::string_view a, std::string_view b) {
        // Both texts must stand in the same trace line; finding them in two different lines does
        // not count.
        for (auto& l : h.TraceLines())
            if (l.find(a) != std::string::npos && l.find(b) != std::string::npos) return true;
        return false;
    };
    // The trace writes a bool as a number, so true appears as 1.
    EXPECT_TRUE(has("\"anim.param\"", "\"name\":\"Flag\",\"value\":1"));
    EXPECT_TRUE(has("\"anim.state\"", "\"state\":\"B\""));
    EXPECT_TRUE(has("\"anim.event\"", "\"operation\":\"End\""));
}

TEST_F(AnimationTest, TheClipPlayerPlaysItsClipAtTheSpeedOfThatClip) {
    Animation* sky = nullptr;
    h.LoadScene([&] { sky = GameObject::Create("Sky")->AddComponent<Animation>(std::vector<std::string>{"Sky"}); });
    ASSERT_NE((*sky)["Sky"], nullptr);
    // A clip the player was not given yields null, not an empty entry, so callers have to check
    // before use.
    EXPECT_EQ((*sky)["Clouds"], nullptr);
    (*sky)["Sky"]->speed = 0.3f;
    h.StepSeconds(10);
    EXPECT_TRUE(sky->IsPlaying("Sky"));
    // 10 s at speed 0.3 is 3 s of clip, which at 360 degrees in 60 s makes the 18 degrees below.
    EXPECT_NEAR((*sky)["Sky"]->time, 3.0f, 1e-3f);
    EXPECT_NEAR(sky->transform()->eulerAngles().y, 18.0f, 0.1f);  // 360 degrees a minute of clip
}

TEST_F(AnimationTest, TheClipPlayerStopsAtTheEndOfANonLoopingClip) {
    Animation* player = nullptr;
    h.LoadScene([&] {
        GameObject* o = GameObject::Create("player");
        GameObject::Create("Leg", o->transform());
        o->AddComponent<Receiver>();
        // The false keeps the player from starting by itself; the sky above, made without it,
        // plays at once.
        player = o->AddComponent<Animation>(std::vector<std::string>{"T.Loop", "T.Once"}, false);
    });
    EXPECT_FALSE(player->isPlaying());
    EXPECT_FALSE(player->Play("Nothing"));
    EXPECT_TRUE(player->Play("T.Once"));
    // 20 frames outlast the 15 that T.Once needs, so the player has both fired End and stopped.
    h.Step(20);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(player->gameObject()->GetComponent<Receiver>()->Frames("End"), (Frames{15}));
}

// The shipped controllers carry what the game's components set and what their events call.
TEST_F(AnimationTest, TheShippedControllersHaveTheGamesParametersAndEvents) {
    struct Case {
        const char* controller;
        std::vector<const char*> parameters;
    };
    for (const Case& c : {Case{"archer", {"Moving", "Shooting", "FireRate", "Speed", "Dance"}},
                          Case{"zombie", {"Running", "Speed", "Attacking"}},
                          Case{"zombieAlternative", {"Running", "Speed", "Attacking"}},
                          Case{"gameView", {"State"}}, Case{"tutorial", {"Tutorial"}}, Case{"menu", {"Menu"}}}) {
        // HasParameter needs no step: the parameters are there as soon as the animator is added.
        Make(c.controller);
        for (const char* p : c.parameters) EXPECT_TRUE(animator->HasParameter(p)) << c.controller << " " << p;
    }
    // Read from the library without playing anything. Comparing whole lists also fixes their
    // order, so BowEnable has to come before BowDisable.
    const auto& lib = h.engine().GetSystem<engine::AnimationSystem>()->library();
    auto ops = [&](const char* clip) {
        std::vector<std::string> out;
        for (auto& e : lib.FindClip(clip)->events) out.push_back(e.operation);
        return out;
    };
    EXPECT_EQ(ops("Archer.Shoot"), (std::vector<std::string>{"BowEnable", "BowDisable"}));
    EXPECT_EQ(ops("Zombie.Attack"), (std::vector<std::string>{"ZombieAttack"}));
    EXPECT_EQ(ops("Zombie.Lunge"), (std::vector<std::string>{"ZombieAttack"}));
    EXPECT_NE(lib.FindClip("Sky"), nullptr);
}

TEST_F(AnimationTest, TheArcherDancesTheNumberItIsGivenAndShootsWhileTold) {
    Make("archer");
    animator->SetBool("Shooting", true);
    h.Step();
    EXPECT_EQ(animator->currentState(), "Shoot");
    animator->SetBool("Shooting", false);
    animator->SetBool("Moving", true);
    // Both values change before this one step, so the archer must be walking by the end of the
    // same frame in which it stops shooting.
    h.Step();
    EXPECT_EQ(animator->currentState(), "Walk");
    // Moving is still true, so a dance has to win over walking, and each step goes from one dance
    // to the next within a single frame.
    for (int dance = 1; dance <= 4; ++dance) {
        animator->SetFloat("Dance", static_cast<float>(dance));
        h.Step();
        EXPECT_EQ(animator->currentState(), "Dance" + std::to_string(dance));
    }
    animator->SetFloat("Dance", 0);
    h.Step();
    // Moving has not been cleared, yet the frame that ends the dance ends in Idle.
    EXPECT_EQ(animator->currentState(), "Idle");
}

// Headless, a part made of meshes alone is seen by the picture only and is left where it is. Once
// anything else hangs below it, it stands exactly where it would have stood, even in a cross-fade,
// and even when the parts were bound again as the fade began.
TEST(AnimationHeadlessTest, APartOfMeshesAloneIsPosedOnceSomethingElseHangsBelowIt) {
    // The leg's local rotation at three moments: before any step, after ten frames of walking, and
    // during the fade to the run.
    struct Leg {
        Quaternion rest, walking, fading;
    };
    auto run = [](bool markedFromTheStart, bool rebind) {
        // Each run has a harness of its own, so both start from the same state and can be compared
        // exactly.
        test::Harness h;
        GameObject* zombie = nullptr;
        Transform* leg = nullptr;
        h.LoadScene([&] {
            zombie = GameObject::Create("zombie");
            leg = BuildModel("zombie", zombie->transform())->transform()->Find("LegL");
            // A plain object below the leg makes it more than a part of meshes alone, so this run
            // poses it from the first frame and serves as the reference.
            if (markedFromTheStart) GameObject::Create("Marker", leg);
            zombie->AddComponent<Animator>("zombie");
        });
        Leg out;
        out.rest = leg->localRotation();
        h.Step(10);
        out.walking = leg->localRotation();
        if (rebind) zombie->GetComponent<Animator>()->Rebind();
        zombie->GetComponent<Animator>()->SetBool("Running", true);
        // The fade takes 4.5 frames. These two and the one after the marker make three, or 0.1 s,
        // so the last reading still falls inside it.
        h.Step(2);  // into the walk's 0.15 s fade to the run
        // For the unmarked run this is the first thing other than meshes below the leg; the next
        // step has to pose it as if it had been posed all along.
        GameObject::Create("Marker", leg);
        h.Step(1);
        out.fading = leg->localRotation();
        return out;
    };
    for (bool rebind : {false, true}) {
        const Leg meshes = run(false, rebind), marked = run(true, rebind);
        EXPECT_EQ(meshes.walking, meshes.rest) << "nothing but the picture reads it";
        EXPECT_NE(marked.walking, marked.rest) << "a marker below it may be read";
        EXPECT_EQ(meshes.fading, marked.fading) << "posed again exactly; bound again: " << rebind;
        // Shows that the marked leg moved between the two readings, so the match above is not that
        // of a leg standing still.
        EXPECT_NE(marked.fading, marked.walking);
    }
}

TEST(AnimationDataTest, BadControllersAreRejectedNamingTheField) {
    struct Case {
        // A small document meant to be refused, as text for the parser.
        const char* doc;
        const char* message;
    };
    // The messages are fragments, often the end of the path to the field. They cover references to
    // states, clips and parameters that do not exist, a number tested without a comparison, "=>"
    // as an operator, an event at 2 s in a 1 s clip, and keys that run backwards from 0.5 to 0.2.
    const Case cases[] = {
        {R"({"controllers": {"c": {"states": []}}})", "controllers.c.states: expected at least one state"},
        {R"({"controllers": {"c": {"states": [{"name": "A", "clip": "Nope"}]}}})", "controllers.c.states[0].clip: no clip"},
        {R"({"controllers": {"c": {"parameters": {"P": "bool"}, "states": [{"name": "A"}],
             "transitions": [{"from": "A", "to": "B", "when": ["P"]}]}}})", "transitions[0].to: no state"},
        {R"({"controllers": {"c": {"parameters": {"P": "float"}, "states": [{"name": "A"}],
             "transitions": [{"from": "*", "to": "A", "when": ["P"]}]}}})", "needs a comparison"},
        {R"({"controllers": {"c": {"parameters": {"P": "int"}, "states": [{"name": "A"}],
             "transitions": [{"from": "*", "to": "A", "when": ["P => 2"]}]}}})", "when[0]: expected"},
        {R"({"controllers": {"c": {"states": [{"name": "A"}], "transitions": [{"from": "*", "to": "A", "when": ["Q"]}]}}})",
         "no parameter \"Q\""},
        {R"({"controllers": {"c": {"parameters": {"P": "string"}, "states": [{"name": "A"}]}}})", "parameters.P"},
        {R"({"clips": {"k": {"duration": 0}}})", "clips.k.duration: must be above 0"},
        {R"({"clips": {"k": {"duration": 1, "events": [{"time": 2, "operation": "X"}]}}})", "events[0].time"},
        {R"({"clips": {"k": {"duration": 1, "tracks": {"Arm": {"rotation": [[0.5, [0,0,0]], [0.2, [0,0,0]]]}}}}})",
         "must not decrease"},
    };
    for (const Case& c : cases) {
        try {
            // The constructor does the checking, so the library can be tested without a harness or
            // a scene.
            engine::AnimationLibrary lib(DataNode::Parse(c.doc, "animators.json"));
            ADD_FAILURE() << "accepted: " << c.doc;
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
