// SPDX-License-Identifier: MIT
// The two timers templates carry: Disable hides its object once, Lifetime removes it; and the
// archer's hit and victory effects, which now remove themselves through Lifetime.
#include <gtest/gtest.h>

#include "game/content/PowerupContent.h"
#include "game/powerups/Disable.h"
#include "game/powerups/Lifetime.h"
#include "game/scenes/PlayerTemplates.h"
#include "platform/render.h"
#include "support/Harness.h"

namespace {

// Checks that the delay components act in a narrow window around their set time. Make builds a
// one-object scene and sets the delay before the test steps any frame. The tests then step to just
// short of the delay and just past it, looking at the object through a Ref, which turns false once
// the object is removed.
struct DelayTest : ::testing::Test {
    test::Harness h;
    Ref<GameObject> object;

    template <class T>
    T* Make(float seconds) {
        T* timer = nullptr;
        h.LoadScene([&] {
            GameObject* o = GameObject::Create("timed");
            timer = o->AddComponent<T>();
            object = o;
        });
        // The branch is chosen at compile time because the two types name their delay differently;
        // a plain if would need both fields on each type.
        if constexpr (std::is_same_v<T, Disable>)
            timer->timer = seconds;
        else
            timer->lifetime = seconds;
        return timer;
    }
};

TEST_F(DelayTest, LifetimeZeroRemovesItsObjectAtTheEndOfTheFirstFrame) {
    Make<Lifetime>(0);
    ASSERT_TRUE(object);
    h.Step();
    EXPECT_FALSE(object);
}

TEST_F(DelayTest, LifetimeRemovesItsObjectOnTime) {
    Make<Lifetime>(2);
    h.StepSeconds(1.95f);
    EXPECT_TRUE(object);
    // 1.95 + 0.1 = 2.05 seconds, so removal must fall within 0.05 of the 2 set.
    h.StepSeconds(0.1f);
    EXPECT_FALSE(object);
}

TEST_F(DelayTest, DisableHidesOnceAfterItsTimerAndNotAgainWhenShown) {
    Disable* d = Make<Disable>(0.5f);
    h.StepSeconds(0.45f);
    EXPECT_TRUE(object->activeSelf());
    h.StepSeconds(0.1f);
    EXPECT_FALSE(object->activeSelf());
    object->SetActive(true);
    // Four times the 0.5 delay, so a timer that started over would have hidden the object again.
    h.StepSeconds(2);
    EXPECT_TRUE(object->activeSelf());
    EXPECT_TRUE(d->enabled());
}

TEST(EffectTemplateTest, HitAndVictoryEffectsLiveAsLongAsTheirDataSays) {
    test::Harness h{{.registerGameContent = true}};
    h.LoadScene([] {});
    const PowerupsDef content = LoadPowerups();
    for (auto [name, seconds] : {std::pair{templates::kBloodEffect, content.blood.lifetime},
                                 std::pair{templates::kVictoryEffect, content.victory.lifetime}}) {
        SCOPED_TRACE(name);
        Ref<GameObject> effect = Instantiate(Template{name}, Vector3(0.0f), Math::Identity());
        ASSERT_TRUE(effect);
        EXPECT_TRUE(effect->GetComponent<ParticleSystem>()->isPlaying());
        // The lifetime comes from the loaded content, so retuning an effect moves this window with
        // it.
        h.StepSeconds(seconds - 0.1f);
        EXPECT_TRUE(effect);
        h.StepSeconds(0.2f);
        EXPECT_FALSE(effect);
    }
}

}  // namespace
