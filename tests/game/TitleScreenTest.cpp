// The start screen: the balance, and the play button's asynchronous load of the battle.
#include <gtest/gtest.h>

#include "game/menu/TitleScreen.h"
#include "game/profile/ProfileManager.h"
#include "platform/ui.h"
#include "support/Harness.h"

namespace {

// Opens the menu through the harness, changes the coin count and reads it back from the label. It
// then clicks the play button at its centre on screen and samples the loading bar once per frame
// until another scene becomes active.
TEST(TitleScreenTest, PlayLoadsTheBattleWithAGrowingBarAndShowsTheBalance) {
    test::Harness h({.registerGameContent = true});
    h.LoadScene("menu");
    h.Step();
    auto* title = test::Harness::FindComponent<TitleScreen>();
    ASSERT_NE(title, nullptr);
    ProfileManager::instance->SetCoinsCount(17);
    EXPECT_EQ(title->coinsLabel->text, "17");
    EXPECT_FALSE(title->loadingPanel->activeSelf());
    h.Click(title->playButton->gameObject()->GetComponent<RectTransform>()->screenRect().center());
    std::vector<float> fills;
    // The cap of 60 samples ends the loop even if the load never finishes.
    while (SceneManager::ActiveSceneIndex() == 0 && fills.size() < 60) {
        fills.push_back(title->loadingBar->fillAmount);
        h.Step();
    }
    EXPECT_EQ(SceneManager::ActiveSceneName(), "main");
    EXPECT_GT(fills.size(), 3u);
    EXPECT_TRUE(std::is_sorted(fills.begin(), fills.end()));
    EXPECT_GT(fills.back(), fills.front());
}

}  // namespace
