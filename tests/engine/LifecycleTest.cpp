// SPDX-License-Identifier: MIT
// The lifecycle order of components and the frame's stage order.
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "support/Harness.h"

namespace {

// Probe components write each callback they receive into one shared journal, and the tests step
// the engine frame by frame and compare that journal with the exact sequence expected. Most
// lifecycle tests build their objects inside LoadScene, clear the journal where the entries of
// loading would be in the way, step, and compare. The journal outlives a single test, so it has to
// be emptied before the entries that count are written. The transform, activity and system look-up
// tests at the end leave it alone and compare values read from the objects.
std::vector<std::string> journal;

// Entries are the id, a dot and the callback's name, so probes in one test need different ids. A
// hook runs after its callback's entry is written, so whatever the hook sets off is journaled
// behind its cause: s.Update first, then n.Awake.
class Probe : public Component {
public:
    std::string id;
    std::function<void(Probe&)> onUpdate;
    std::function<void(Probe&)> onStart;
    explicit Probe(std::string name) : id(std::move(name)) {}

protected:
    void Awake() override { journal.push_back(id + ".Awake"); }
    void OnEnable() override { journal.push_back(id + ".OnEnable"); }
    void Start() override {
        journal.push_back(id + ".Start");
        if (onStart) onStart(*this);
    }
    void Update() override {
        journal.push_back(id + ".Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { journal.push_back(id + ".LateUpdate"); }
    void OnDisable() override { journal.push_back(id + ".OnDisable"); }
    void OnDestroy() override { journal.push_back(id + ".OnDestroy"); }
};

class LifecycleTest : public ::testing::Test {
protected:
    // The harness is a member, so it is built before SetUp runs; the clear drops whatever an
    // earlier test or the building of the harness left behind.
    void SetUp() override { journal.clear(); }
    test::Harness h{{.installSystems = false}};
};

using Journal = std::vector<std::string>;

TEST_F(LifecycleTest, SceneComponentsAwakeTogetherThenStartBeforeTheirFirstUpdate) {
    h.LoadScene([] {
        auto* parent = GameObject::Create("parent");
        parent->AddComponent<Probe>("p");
        auto* child = GameObject::Create("child", parent->transform());
        child->AddComponent<Probe>("c");
        journal.push_back("built");
    });
    // "built" is written last in the scene function and yet comes first here: Awake waits until
    // the whole scene is made. Each component then gets Awake and OnEnable as a pair before the
    // next one's turn.
    EXPECT_EQ(journal, (Journal{"built", "p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable"}));
    journal.clear();
    h.Step();
    // Each stage runs through all components before the next stage begins, so c.Start comes ahead
    // of p.Update.
    EXPECT_EQ(journal, (Journal{"p.Start", "c.Start", "p.Update", "c.Update", "p.LateUpdate", "c.LateUpdate"}));
}

TEST_F(LifecycleTest, ObjectMadeDuringUpdateStartsNextFrame) {
    h.LoadScene([] {
        auto* spawner = GameObject::Create("spawner")->AddComponent<Probe>("s");
        spawner->onUpdate = [](Probe& self) {
            // Frame 1 is the first step after loading, so the new object appears in the middle of
            // the Update stage.
            if (Time::frameCount() == 1) GameObject::Create("late")->AddComponent<Probe>("n");
            self.onUpdate = nullptr;
        };
    });
    journal.clear();
    h.Step();
    // n wakes before the frame's LateUpdate stage but takes no part in it: a component that has
    // not started gets neither Update nor LateUpdate.
    EXPECT_EQ(journal, (Journal{"s.Start", "s.Update", "n.Awake", "n.OnEnable", "s.LateUpdate"}));
    journal.clear();
    h.Step();
    EXPECT_EQ(journal, (Journal{"n.Start", "s.Update", "n.Update", "s.LateUpdate", "n.LateUpdate"}));
}

// A component that starts frames after the others still takes its turn in the order it was made.
TEST_F(LifecycleTest, AComponentThatStartsLateUpdatesInCreationOrder) {
    GameObject* sleeper = nullptr;
    h.LoadScene([&] {
        sleeper = GameObject::Create("sleeper");
        sleeper->AddComponent<Probe>("z");
        sleeper->SetActive(false);
        GameObject::Create("awake")->AddComponent<Probe>("a");
    });
    h.Step(2);
    sleeper->SetActive(true);
    // Cleared after the activation, so what SetActive itself wrote is dropped and just the one
    // frame is compared.
    journal.clear();
    h.Step();
    // a has been running for two frames, but z was made first and so goes ahead of it in both
    // stages.
    EXPECT_EQ(journal, (Journal{"z.Start", "z.Update", "a.Update", "z.LateUpdate", "a.LateUpdate"}));
}

// A Start that wakes a sleeping component: one made after the starter starts in the same pass,
// one made before it in the next frame, each in creation order; the others start as ever.
TEST(LifecycleOrderTest, AComponentWokenByAStartStartsInThePassThatReachesIt) {
    struct Case {
        bool sleeperFirst;
        Journal expected;
    };
    // The "|" stands between the first and the second frame. With the sleeper made first, the
    // Start pass has already gone past z's place when a wakes it, so z.Start falls behind the "|";
    // made between a and b, z is still ahead of the pass and starts before b.
    const Case cases[] = {
        {false, {"a.Start", "z.Awake", "z.OnEnable", "z.Start", "b.Start", "a.Update", "z.Update", "b.Update",
                 "a.LateUpdate", "z.LateUpdate", "b.LateUpdate"}},
        {true, {"a.Start", "z.Awake", "z.OnEnable", "b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate",
                "|", "z.Start", "z.Update", "a.Update", "b.Update"}},
    };
    for (const Case& c : cases) {
        test::Harness run{{.installSystems = false}};
        GameObject* sleeper = nullptr;
        run.LoadScene([&] {
            auto makeSleeper = [&] {
                sleeper = GameObject::Create("sleeper");
                sleeper->SetActive(false);
                sleeper->AddComponent<Probe>("z");
            };
            if (c.sleeperFirst) makeSleeper();
            // The sleeper is captured by reference because it may not exist yet when the starter
            // is made; it is set by the time Start runs in the first step.
            GameObject::Create("starter")->AddComponent<Probe>("a")->onStart = [&](Probe&) { sleeper->SetActive(true); };
            if (!c.sleeperFirst) makeSleeper();
            GameObject::Create("other")->AddComponent<Probe>("b");
        });
        journal.clear();
        run.Step();
        journal.push_back("|");
        run.Step();
        // Two frames are always run, and the journal is cut to the part the case describes: 11
        // entries drop the "|" and the second frame, 13 drop the second frame's LateUpdates.
        // Taking the smaller size keeps a journal that is too short from being padded with empty
        // strings.
        journal.resize(std::min(journal.size(), c.expected.size()));
        EXPECT_EQ(journal, c.expected) << "sleeper made first: " << c.sleeperFirst;
    }
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrame) {
    Probe* a = nullptr;
    h.LoadScene([&] {
        a = GameObject::Create("a")->AddComponent<Probe>("a");
        auto* b = GameObject::Create("b")->AddComponent<Probe>("b");
        b->onUpdate = [&](Probe&) {
            // Tied to one frame because a is gone afterwards: calling a->gameObject() in frame 3
            // would go through a dangling pointer.
            if (Time::frameCount() == 2) Destroy(a->gameObject());
        };
    });
    h.Step();
    // The Ref is taken while a is alive; unlike the raw pointer, it can be asked later whether the
    // object still exists.
    Ref<Probe> ref(a);
    journal.clear();
    h.Step();
    // a already ran its Update before b destroyed it; it still gets LateUpdate in this frame.
    EXPECT_EQ(journal, (Journal{"a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
    EXPECT_FALSE(ref);
    journal.clear();
    h.Step();
    EXPECT_EQ(journal, (Journal{"b.Update", "b.LateUpdate"}));
}

TEST_F(LifecycleTest, AComponentDestroyedAloneLeavesTheOthersRunningInCreationOrder) {
    Probe* b = nullptr;
    h.LoadScene([&] {
        auto* o = GameObject::Create("o");
        o->AddComponent<Probe>("a");
        b = o->AddComponent<Probe>("b");
        GameObject::Create("other")->AddComponent<Probe>("c");
    });
    h.Step();
    // Called between frames, so the next step carries it out; the clear after that step leaves the
    // removal itself out of the comparison.
    Destroy(b);
    h.Step();
    journal.clear();
    for (int i = 0; i < 2; ++i) h.Step();
    // Two frames show that the gap b left is stable: a, on the same object, goes on, and c is
    // neither skipped nor run twice.
    EXPECT_EQ(journal, (Journal{"a.Update", "c.Update", "a.LateUpdate", "c.LateUpdate", "a.Update", "c.Update",
                                "a.LateUpdate", "c.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyingAParentDestroysChildrenDisablingAllBeforeAnyOnDestroy) {
    GameObject* parent = nullptr;
    h.LoadScene([&] {
        parent = GameObject::Create("parent");
        parent->AddComponent<Probe>("p");
        GameObject::Create("child", parent->transform())->AddComponent<Probe>("c");
    });
    h.Step();
    journal.clear();
    Destroy(parent);
    h.Step();
    // The last four entries are compared, whatever callbacks the frame wrote before the
    // destruction. The journal must hold at least four, or end() - 4 would point before its
    // beginning.
    Journal tail(journal.end() - 4, journal.end());
    EXPECT_EQ(tail, (Journal{"p.OnDisable", "c.OnDisable", "p.OnDestroy", "c.OnDestroy"}));
    EXPECT_EQ(test::Harness::Find("child"), nullptr);
}

TEST_F(LifecycleTest, DeactivationDisablesTheTreeAndReactivationEnablesWithoutASecondAwakeOrStart) {
    GameObject* parent = nullptr;
    h.LoadScene([&] {
        parent = GameObject::Create("parent");
        parent->AddComponent<Probe>("p");
        GameObject::Create("child", parent->transform())->AddComponent<Probe>("c");
    });
    h.Step();
    journal.clear();
    parent->SetActive(false);
    // Compared before any step: SetActive calls OnDisable on the whole tree at once, parent first.
    EXPECT_EQ(journal, (Journal{"p.OnDisable", "c.OnDisable"}));
    journal.clear();
    h.Step();
    EXPECT_TRUE(journal.empty());
    parent->SetActive(true);
    h.Step();
    // Starting here with OnEnable and going straight to Update shows that Awake and Start are not
    // repeated for components that already had them.
    EXPECT_EQ(journal, (Journal{"p.OnEnable", "c.OnEnable", "p.Update", "c.Update", "p.LateUpdate", "c.LateUpdate"}));
}

TEST_F(LifecycleTest, ComponentOnAnInactiveObjectAwakesAtFirstActivation) {
    GameObject* o = nullptr;
    h.LoadScene([&] {
        o = GameObject::Create("sleeper");
        o->SetActive(false);
        o->AddComponent<Probe>("z");
    });
    h.Step(2);
    // Two whole frames pass without so much as an Awake, since the object was inactive when the
    // component was added.
    EXPECT_TRUE(journal.empty());
    o->SetActive(true);
    // Awake and OnEnable run inside SetActive itself; Start waits for the next frame.
    EXPECT_EQ(journal, (Journal{"z.Awake", "z.OnEnable"}));
    journal.clear();
    h.Step();
    EXPECT_EQ(journal, (Journal{"z.Start", "z.Update", "z.LateUpdate"}));
}

TEST_F(LifecycleTest, DisabledComponentSkipsStartUntilEnabled) {
    Probe* p = nullptr;
    h.LoadScene([&] {
        p = GameObject::Create("o")->AddComponent<Probe>("d");
        p->SetEnabled(false);
    });
    // A disabled component on an active object still gets its Awake, unlike one on an inactive
    // object; what it misses is OnEnable, and with it Start and the updates.
    EXPECT_EQ(journal, (Journal{"d.Awake"}));
    h.Step();
    EXPECT_EQ(journal, (Journal{"d.Awake"}));
    p->SetEnabled(true);
    h.Step();
    EXPECT_EQ(journal, (Journal{"d.Awake", "d.OnEnable", "d.Start", "d.Update", "d.LateUpdate"}));
}

TEST_F(LifecycleTest, InstantiateAwakesTheWholeTreeAfterItIsBuiltAndPlacesIt) {
    RegisterTemplate("pair", [] {
        auto* root = GameObject::Create("pairRoot");
        root->AddComponent<Probe>("r");
        auto* kid = GameObject::Create("pairKid", root->transform());
        kid->transform()->SetLocalPosition({0, 1, 0});
        kid->AddComponent<Probe>("k");
        journal.push_back("recipe done");
        return root;
    });
    h.LoadScene([] {});
    // The quarter turn about y leaves the kid's local offset (0, 1, 0) pointing up, so the kid
    // ends at (5, 1, 2), and it swings the root's forward from +z to +x.
    GameObject* copy = Instantiate(Template{"pair"}, {5, 0, 2}, Math::Euler(0, 90, 0));
    ASSERT_NE(copy, nullptr);
    // The recipe adds r before it makes the kid, but r.Awake comes after "recipe done": a
    // component can count on its whole tree being there when it awakes.
    EXPECT_EQ(journal, (Journal{"recipe done", "r.Awake", "r.OnEnable", "k.Awake", "k.OnEnable"}));
    Vector3 kid = copy->transform()->GetChild(0)->position();
    EXPECT_NEAR(kid.x, 5, 1e-5);
    EXPECT_NEAR(kid.y, 1, 1e-5);
    EXPECT_NEAR(copy->transform()->forward().x, 1, 1e-5);
    auto trace = h.TraceLines();
    EXPECT_TRUE(std::any_of(trace.begin(), trace.end(), [](auto& l) {
        return l.find("\"instantiate\"") != std::string::npos && l.find("\"pair\"") != std::string::npos;
    }));
}

TEST_F(LifecycleTest, DelayedDestroyHappensAfterItsGameTime) {
    GameObject* o = nullptr;
    h.LoadScene([&] { o = GameObject::Create("temp"); });
    Ref<GameObject> ref(o);
    Destroy(o, 1.0f);
    // The checks stand at 0.9 s and 1.1 s, a margin on both sides of the 1 s delay, so they do not
    // depend on the exact frame in which it runs out.
    h.StepSeconds(0.9f);
    EXPECT_TRUE(ref);
    h.StepSeconds(0.2f);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, FindWithTagAndComponentInParent) {
    h.LoadScene([] {
        auto* root = GameObject::Create("root");
        root->tag = "Player";
        root->AddComponent<Probe>("root");
        auto* hidden = GameObject::Create("hidden");
        hidden->tag = "Enemy";
        hidden->SetActive(false);
        // Neither leaf nor mid has a Probe, so GetComponentInParent must climb two levels to reach
        // the one on root.
        GameObject::Create("leaf", GameObject::Create("mid", root->transform())->transform());
    });
    EXPECT_EQ(GameObject::FindWithTag("Player")->name, "root");
    EXPECT_EQ(GameObject::FindWithTag("Enemy"), nullptr);  // inactive objects are not found
    auto* leaf = test::Harness::Find("leaf");
    ASSERT_NE(leaf->GetComponentInParent<Probe>(), nullptr);
    EXPECT_EQ(leaf->GetComponentInParent<Probe>()->id, "root");
}

TEST(TransformTest, SetParentKeepsTheWorldPoseAndLocalOnlyWhenAsked) {
    test::Harness h({.installSystems = false});
    h.LoadScene([] {});
    auto* parent = GameObject::Create("p");
    parent->transform()->SetPositionAndRotation({10, 0, 0}, Math::Euler(0, 90, 0));
    auto* child = GameObject::Create("c");
    child->transform()->SetPosition({10, 0, 5});
    child->transform()->SetParent(parent->transform());
    EXPECT_NEAR(child->transform()->position().z, 5, 1e-4);
    EXPECT_NEAR(child->transform()->localPosition().x, -5, 1e-4);  // +z of the world is -x of the parent
    auto* other = GameObject::Create("o");
    other->transform()->SetLocalPosition({1, 0, 0});
    // With false the local position (1, 0, 0) is kept and the world position changes: the parent's
    // +x points along the world's -z, so the object lands at (10, 0, -1).
    other->transform()->SetParent(parent->transform(), false);
    EXPECT_NEAR(other->transform()->position().z, -1, 1e-4);
    Vector3 e = Math::EulerAngles(Math::Euler(30, 45, 10));
    EXPECT_NEAR(e.x, 30, 1e-3);
    EXPECT_NEAR(e.y, 45, 1e-3);
    EXPECT_NEAR(e.z, 10, 1e-3);
}

// The activity an object keeps follows every change of its own flag and of its ancestors', also
// when it is moved under another parent.
TEST(TransformTest, ActivityFollowsTheFlagsOfTheWholeChainThroughReparenting) {
    test::Harness h({.installSystems = false});
    h.LoadScene([] {});
    auto* root = GameObject::Create("root");
    auto* middle = GameObject::Create("middle", root->transform());
    auto* leaf = GameObject::Create("leaf", middle->transform());
    auto* other = GameObject::Create("other");
    auto active = [&] {
        return std::vector<bool>{root->activeInHierarchy(), middle->activeInHierarchy(), leaf->activeInHierarchy(),
                                 other->activeInHierarchy()};
    };
    using V = std::vector<bool>;
    EXPECT_EQ(active(), (V{true, true, true, true}));
    root->SetActive(false);
    EXPECT_EQ(active(), (V{false, false, false, true}));
    middle->SetActive(false);
    root->SetActive(true);
    // root is on again, but middle's own flag is still off and holds leaf down with it.
    EXPECT_EQ(active(), (V{true, false, false, true}));
    leaf->transform()->SetParent(other->transform());
    // The move alone wakes leaf, with no SetActive call: its chain is now just other, which is
    // active.
    EXPECT_EQ(active(), (V{true, false, true, true}));
    other->SetActive(false);
    EXPECT_EQ(active(), (V{true, false, false, false}));
    leaf->transform()->SetParent(root->transform());
    EXPECT_EQ(active(), (V{true, false, true, false}));
    // leaf goes under an inactive parent here, and turning middle on in the next line must reach
    // it there.
    leaf->transform()->SetParent(middle->transform());
    middle->SetActive(true);
    EXPECT_EQ(active(), (V{true, true, true, false}));
    // leaf's own flag was never touched; each time it was inactive, an ancestor was the cause.
    EXPECT_TRUE(leaf->activeSelf());
}

// The world pose a transform keeps is worked out again after any change up its chain: each change
// below is followed by a read of the leaf, which must match the pose composed afresh.
TEST(TransformTest, TheKeptWorldPoseFollowsEveryChangeUpTheChain) {
    test::Harness h({.installSystems = false});
    h.LoadScene([] {});
    auto* root = GameObject::Create("root")->transform();
    auto* middle = GameObject::Create("middle", root)->transform();
    auto* leaf = GameObject::Create("leaf", middle)->transform();
    auto* other = GameObject::Create("other")->transform();
    root->SetPositionAndRotation({1, 2, 3}, Math::Euler(0, 30, 0));
    middle->SetLocalPosition({0, 1, 4});
    middle->SetLocalScale({2, 1, 1});
    leaf->SetLocalPosition({1, 0, 0});
    leaf->SetLocalRotation(Math::Euler(10, 0, 0));
    other->SetPosition({-5, 0, 0});
    // Walks from the leaf to the root, multiplying each parent's rotation on the left. Rotations
    // are composed apart from the matrix because middle's uneven scale would stretch the
    // directions taken from it.
    auto turned = [](const Transform* t) {
        Quaternion q(1, 0, 0, 0);
        for (; t; t = t->parent()) q = t->localRotation() * q;
        return q;
    };
    // Built afresh from local values alone, translation times rotation times scale at each level,
    // so a stale kept pose cannot slip into the expectation.
    auto composed = [](const Transform* t) {
        Matrix4 m(1.0f);
        for (; t; t = t->parent())
            m = glm::translate(Matrix4(1.0f), t->localPosition()) * glm::mat4_cast(t->localRotation()) *
                glm::scale(Matrix4(1.0f), t->localScale()) * m;
        return m;
    };
    // The changes add up: each one works on the hierarchy the earlier ones left, so their order
    // matters. Between them they touch the leaf, both ancestors, the parent links and, once root
    // hangs under other, a chain of four.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"root moved", [&] { root->SetPosition({4, 0, -2}); }},
        {"root turned", [&] { root->Rotate({0, 45, 0}); }},
        {"middle scaled", [&] { middle->SetLocalScale({1, 3, 0.5f}); }},
        {"middle turned", [&] { middle->SetLocalRotation(Math::Euler(0, 0, 20)); }},
        {"leaf moved", [&] { leaf->SetLocalPosition({0, 2, 1}); }},
        {"leaf to another parent", [&] { leaf->SetParent(other, false); }},
        {"that parent moved", [&] { other->SetPosition({0, 0, 7}); }},
        {"leaf back, pose kept", [&] { leaf->SetParent(middle, true); }},
        {"root under the other", [&] { root->SetParent(other, false); }},
        {"the other turned", [&] { other->SetRotation(Math::Euler(0, -60, 0)); }},
    };
    for (const auto& [name, change] : changes) {
        (void)leaf->position();  // keep the pose before the change
        change();
        Matrix4 expected = composed(leaf);
        // Column 3 of a glm matrix is its translation, here the leaf's world position.
        EXPECT_NEAR(Math::Distance(leaf->position(), Vector3(expected[3])), 0, 1e-4) << name;
        // A point one unit along the leaf's z also brings in rotation and scale, which the
        // position of the leaf alone would not fully show.
        EXPECT_NEAR(Math::Distance(leaf->TransformPoint({0, 0, 1}), Vector3(expected * Vector4(0, 0, 1, 1))), 0, 1e-4)
            << name;
        EXPECT_NEAR(Math::Distance(leaf->forward(), turned(leaf) * Vector3(0, 0, 1)), 0, 1e-4) << name;
    }
}

// A facility finds another through the running engine: a system added after a first look-up is
// found, and each engine's own systems, never those of the one before.
TEST(EngineSystemsTest, ALookUpFindsTheSystemsOfTheRunningEngineAsTheyAreNow) {
    struct Counter final : engine::EngineSystem {};
    Counter* first = nullptr;
    {
        test::Harness h{{.installSystems = false}};
        // This look-up misses on purpose before the system is added; if the miss were remembered,
        // the next look-up would fail.
        EXPECT_EQ(engine::Engine::Find<Counter>(), nullptr);
        first = h.engine().AddSystem(std::make_unique<Counter>());
        EXPECT_EQ(engine::Engine::Find<Counter>(), first);
    }
    // The first engine and the Counter it owned are gone with the scope, so first must not be
    // followed from here on.
    EXPECT_EQ(engine::Engine::Find<Counter>(), nullptr) << "no engine runs";
    test::Harness h{{.installSystems = false}};
    // The second engine has no Counter yet; a result kept from the first would show up here as a
    // stale pointer.
    EXPECT_EQ(engine::Engine::Find<Counter>(), nullptr) << "not the last engine's";
    Counter* second = h.engine().AddSystem(std::make_unique<Counter>());
    EXPECT_EQ(engine::Engine::Find<Counter>(), second);
}

}  // namespace
