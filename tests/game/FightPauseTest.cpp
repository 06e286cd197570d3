// SPDX-License-Identifier: MIT
// The fight's pause: the pause button, the controller's Start and the window's focus loss open one
// overlay that holds game time; RESUME goes on where the fight was; MENU and the back key leave.
#include <gtest/gtest.h>

#include <vector>

#include "game/battle/GameController.h"
#include "game/battle/PauseMenu.h"
#include "game/enemies/Enemy.h"
#include "game/menu/MainMenu.h"
#include "game/player/PlayerController.h"
#include "game/profile/ProtectedPrefs.h"
#include "platform/ui.h"
#include "support/GameControllerProbe.h"
#include "support/Harness.h"

namespace {

Vector2 CentreOf(const Transform* t) {
    Rect r = t->gameObject()->GetComponent<RectTransform>()->screenRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
}

class FightPauseTest : public ::testing::Test {
protected:
    test::Harness h{{.registerGameContent = true}};
    GameController* gc = nullptr;
    PauseMenu* pause = nullptr;

    void SetUp() override {
        ProtectedPrefs::SetInt("activityplay", 1);
        h.LoadScene("main");
        h.Step();
        gc = test::Harness::FindComponent<GameController>();
        pause = test::Harness::FindComponent<PauseMenu>();
        ASSERT_NE(pause, nullptr);
        auto& level = GameControllerProbe::Level(*gc);
        level.waves = {{"walkers", Template{"zombie"}, 3, 0.5f, {}}};
        level.timeBetwenWaves = 0.5f;
        gc->StartLevel();
        h.StepSeconds(3);  // the wave is out and walking
        ASSERT_EQ(gc->gameState(), GameState::WAITING);
    }
    Transform* Find(const char* path) const { return pause->overlay->transform()->root()->Find(path); }
    std::vector<Vector3> Zombies() const {
        std::vector<Vector3> out;
        for (auto& t : gc->enemys())
            if (Transform* z = t.Get()) out.push_back(z->position());
        return out;
    }
    static void ExpectNear(const std::vector<Vector3>& a, const std::vector<Vector3>& b, float within) {
        ASSERT_EQ(a.size(), b.size());
        for (size_t i = 0; i < a.size(); ++i) EXPECT_LT(Math::Distance(a[i], b[i]), within) << i;
    }
};

TEST_F(FightPauseTest, ThePauseButtonHoldsGameTimeAndResumeGoesOnWhereTheFightWas) {
    Transform* button = gc->sceneData().nextGo->transform()->root()->Find("BattleView/PauseButton");
    ASSERT_NE(button, nullptr);
    h.Click(CentreOf(button));
    ASSERT_TRUE(pause->paused());
    EXPECT_TRUE(pause->overlay->activeInHierarchy());
    const float at = Time::time();
    const std::vector<Vector3> where = Zombies();
    auto* player = test::Harness::FindComponent<PlayerController>();
    const Vector3 archer = player->transform()->position();
    // Seconds of frames and a drag that would steer: nothing moves.
    h.Drag({200, 300}, {400, 300}, 20);
    h.StepSeconds(2);
    EXPECT_FLOAT_EQ(Time::time(), at);
    ExpectNear(Zombies(), where, 1e-4f);
    EXPECT_LT(Math::Distance(player->transform()->position(), archer), 1e-4f);
    EXPECT_EQ(gc->gameState(), GameState::WAITING);

    h.Click(CentreOf(Find("PauseOverlay/ResumeButton")));
    EXPECT_FALSE(pause->paused());
    EXPECT_FALSE(pause->overlay->activeInHierarchy());
    ExpectNear(Zombies(), where, 0.5f);  // from where they stood, not from where two seconds would take them
    h.StepSeconds(1);
    EXPECT_NEAR(Time::time(), at + 1, 0.1f);
    float moved = 0;
    const std::vector<Vector3> now = Zombies();
    for (size_t i = 0; i < now.size() && i < where.size(); ++i) moved = std::max(moved, Math::Distance(now[i], where[i]));
    EXPECT_GT(moved, 1) << "the zombies walk on";
}

// The window losing focus pauses too; coming back it stays paused until RESUME. Start toggles.
TEST_F(FightPauseTest, FocusLossOpensTheSameOverlayAndStartResumes) {
    h.engine().SetPaused(true);
    h.engine().SetPaused(false);
    ASSERT_TRUE(pause->paused());
    const float at = Time::time();
    h.StepSeconds(1);
    EXPECT_FLOAT_EQ(Time::time(), at);
    h.PadPress(PadButton::Start);
    EXPECT_FALSE(pause->paused());
    h.PadPress(PadButton::Start);
    EXPECT_TRUE(pause->paused()) << "the pause button answers Start";
}

// MENU leaves as the back key does outside a wave: the menu, running at full time, nothing stored.
TEST_F(FightPauseTest, MenuLeavesForTheMenuAtFullTimeAndStoresNothing) {
    pause->Pause();
    h.Step();
    h.Click(CentreOf(Find("PauseOverlay/PauseMenuButton")));
    h.Step();
    ASSERT_NE(test::Harness::FindComponent<MainMenu>(), nullptr);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_EQ(ProtectedPrefs::GetInt("activityplay", -1), 1);
    const float at = Time::time();
    h.StepSeconds(1);
    EXPECT_GT(Time::time(), at + 0.9f);
}

}  // namespace
