// SPDX-License-Identifier: MIT
// Scene loads: replacement at the end of the frame, survivors, singletons, asynchronous progress.
#include <gtest/gtest.h>

#include "platform/callbacks.h"
#include "support/Harness.h"

namespace {

// A component that keeps one instance across scene loads: the first to wake registers itself and
// survives, later ones destroy their own object. The starts counter goes up only for an instance
// that registers.
class Service : public Component {
public:
    static inline Service* instance = nullptr;
    static inline int starts = 0;

protected:
    void Awake() override {
        if (instance) {
            Destroy(gameObject());  // a duplicate removes its own object
            return;
        }
        instance = this;
        ++starts;
        DontDestroyOnLoad(gameObject());
    }
    void OnDestroy() override {
        // A duplicate is destroyed too, and without this check it would clear the pointer to the
        // survivor.
        if (instance == this) instance = nullptr;
    }
};

class Tagged : public Component {};

// Both test scenes call this, so every load after the first creates a duplicate service for Awake
// to remove.
void BuildScene(const std::string& marker) {
    GameObject::Create("service")->AddComponent<Service>();
    GameObject::Create(marker)->AddComponent<Tagged>();
}

class SceneLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Statics outlive a test. They are reset before the menu is loaded, because a leftover
        // pointer would make the new service take itself for a duplicate.
        Service::instance = nullptr;
        Service::starts = 0;
        SceneManager::RegisterScene(0, "menu", [] { return std::vector<SceneStep>{[] { BuildScene("menuThing"); }}; });
        SceneManager::RegisterScene(1, "main", [] {
            std::vector<SceneStep> steps;
            // The index is captured by value because the steps run later, when the loop is over.
            // Together with the last one this makes six steps, enough for an asynchronous load to
            // spread over several frames.
            for (int i = 0; i < 5; ++i) steps.push_back([i] { GameObject::Create("part" + std::to_string(i)); });
            steps.push_back([] { BuildScene("mainThing"); });
            return steps;
        });
        h.LoadScene("menu");
    }
    test::Harness h{{.installSystems = false}};
};

TEST_F(SceneLoadTest, LoadReplacesTheSceneAtTheEndOfTheFrameKeepingSurvivors) {
    Service* first = Service::instance;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(SceneManager::ActiveSceneIndex(), 0);
    SceneManager::LoadScene("main");
    EXPECT_NE(test::Harness::Find("menuThing"), nullptr);  // still there until the frame ends
    h.Step();
    EXPECT_EQ(test::Harness::Find("menuThing"), nullptr);
    EXPECT_NE(test::Harness::Find("mainThing"), nullptr);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "main");
    // Loading main built a second service, which found the instance set and destroyed itself, so
    // the pointer must still be the one from the menu.
    EXPECT_EQ(Service::instance, first);  // the survivor stayed, the duplicate went
    // One more frame lets the duplicate's removal finish before the objects are counted.
    h.Step();
    int services = 0;
    for (auto& o : h.engine().objects()) services += o->name == "service";
    EXPECT_EQ(services, 1);
    EXPECT_EQ(Service::starts, 1);
    SceneManager::LoadScene(0);
    h.Step();
    EXPECT_EQ(Service::instance, first);
    EXPECT_NE(test::Harness::Find("menuThing"), nullptr);
}

TEST_F(SceneLoadTest, AsyncLoadProgressGrowsWhileTheSceneIsAssembled) {
    auto op = SceneManager::LoadSceneAsync("main");
    ASSERT_TRUE(op);
    std::vector<float> progress;
    // The cap of 20 frames keeps a load that never finishes from hanging the test; the assertion
    // after the loop then reports it.
    while (!op->isDone && progress.size() < 20) {
        h.Step();
        progress.push_back(op->progress);
        if (!op->isDone) {
            // The old scene stays in place until the new one is complete, so the game always has a
            // whole scene to show.
            EXPECT_NE(test::Harness::Find("menuThing"), nullptr);
            EXPECT_EQ(GameObject::Find("part0"), nullptr);  // not in a loaded scene yet
        }
    }
    ASSERT_TRUE(op->isDone);
    EXPECT_GE(progress.size(), 5u);
    // Equal neighbours pass this check: progress may stand still for a frame but must not fall
    // back.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_LT(progress.front(), 0.5f);
    EXPECT_FLOAT_EQ(progress.back(), 1.0f);
    EXPECT_EQ(SceneManager::ActiveSceneIndex(), 1);
    EXPECT_NE(GameObject::Find("part0"), nullptr);
    auto trace = h.TraceLines();
    EXPECT_TRUE(std::any_of(trace.begin(), trace.end(),
                            [](auto& l) { return l.find("\"sceneLoad\"") != std::string::npos; }));
}

// ---- Callback lists

class Listener : public Component {
public:
    std::vector<int> got;
    CallbackList<int>* list = nullptr;
    bool leaveOnCall = false;
    void OnValue(int v) {
        got.push_back(v);
        // Unsubscribing here changes the list while Invoke is still going through it, which is the
        // case under test.
        if (leaveOnCall) list->Unsubscribe(this);
    }
};

TEST_F(SceneLoadTest, CallbackListsSurviveSubscribersLeavingOrDyingDuringAnInvoke) {
    CallbackList<int> list;
    EXPECT_TRUE(list.Empty());
    list.Invoke(1);  // nothing subscribed: nothing happens
    auto* a = GameObject::Create("a")->AddComponent<Listener>();
    auto* b = GameObject::Create("b")->AddComponent<Listener>();
    auto* c = GameObject::Create("c")->AddComponent<Listener>();
    a->list = &list;
    a->leaveOnCall = true;
    list.Subscribe(a, &Listener::OnValue);
    list.Subscribe(b, &Listener::OnValue);
    list.Subscribe(c, &Listener::OnValue);
    // The first listener leaves during this call, yet b, next in line, must still get the 2 and
    // not be skipped. The 3 then goes to b and c only.
    list.Invoke(2);
    list.Invoke(3);
    EXPECT_EQ(a->got, (std::vector<int>{2}));
    EXPECT_EQ(b->got, (std::vector<int>{2, 3}));
    // Destroyed without unsubscribing, so the list itself has to notice that the subscriber is
    // gone.
    Destroy(c->gameObject());
    h.Step();
    list.Invoke(4);  // c is gone: never called
    EXPECT_EQ(b->got, (std::vector<int>{2, 3, 4}));
    // Of the three subscribers a has left and c is dead, so only b still counts.
    EXPECT_EQ(list.Count(), 1);
}

}  // namespace

namespace {

// An object put under a survivor survives with it, and one taken out of a survivor does not.
TEST_F(SceneLoadTest, ChildrenBelongToTheSceneOfTheirRoot) {
    GameObject* service = Service::instance->gameObject();
    // The two children cover both ways in: this one starts in the scene and is moved under the
    // service, the other is created there directly.
    GameObject* adopted = GameObject::Create("adopted");
    adopted->tag = "Adopted";
    adopted->transform()->SetParent(service->transform());
    GameObject* leaving = GameObject::Create("leaving", service->transform());
    SceneManager::LoadScene("main");
    h.Step();
    EXPECT_NE(GameObject::FindWithTag("Adopted"), nullptr);
    // Its new root was created in the main scene and is no survivor, so the next load must take
    // both away, while the adopted object stays with the service.
    leaving->transform()->SetParent(GameObject::Create("sceneRoot")->transform());
    SceneManager::LoadScene(0);
    h.Step();
    EXPECT_NE(test::Harness::Find("adopted"), nullptr);
    EXPECT_EQ(test::Harness::Find("leaving"), nullptr);
}

}  // namespace
