// SPDX-License-Identifier: MIT
// The battle scene: level start from the store, build phase, waves, the poll, the camera rig.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <optional>
#include <set>

#include "game/battle/ArenaBuilder.h"
#include "game/battle/CameraFollow.h"
#include "game/battle/GameController.h"
#include "game/battle/Obstracle.h"
#include "game/enemies/Enemy.h"
#include "game/menu/MainMenu.h"
#include "game/player/Joystick.h"
#include "game/player/PlayerController.h"
#include "game/profile/ProfileManager.h"
#include "game/profile/ProtectedPrefs.h"
#include "platform/animation.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "support/GameControllerProbe.h"
#include "support/Harness.h"

namespace {

// Runs the battle scene frame by frame and drives it by pointer, back key and direct calls on the
// controller, then compares the resulting state. Load stores a level index, loads the scene and
// steps one frame, after which `gc` points at that scene's controller. Tests that need their own
// waves replace them through the probe before StartLevel, then step until a state or an enemy
// count is reached. Tests that aim at world points let the camera settle first, because ScreenOf
// uses its present pose.
class BattleTest : public ::testing::Test {
protected:
    test::Harness h{{.registerGameContent = true}};
    // Belongs to the loaded scene, so it has to be looked up again after another LoadScene; Load
    // does this itself.
    GameController* gc = nullptr;

    // Without an argument the key is not written at all, which differs from storing 0. The index
    // is stored before the scene loads, because the scene is assembled with the map of the stored
    // level.
    void Load(std::optional<int> storedLevel = std::nullopt) {
        if (storedLevel) ProtectedPrefs::SetInt("activityplay", *storedLevel);
        h.LoadScene("main");
        gc = test::Harness::FindComponent<GameController>();
        ASSERT_NE(gc, nullptr);
        h.Step();  // the controller's scene start runs before its first frame
    }
    // One level, one wave, spawned at once after the start button.
    void OnlyWave(GameController::Wave wave, float between = 5) {
        auto& level = GameControllerProbe::Level(*gc);
        level.waves = {std::move(wave)};
        // The pause also comes before the first wave, so a test that wants enemies at once passes
        // 0 instead of the default five seconds.
        level.timeBetwenWaves = between;
    }
    // This is the size of the present enemy list, which EnemyKilled shortens, so it equals the
    // number spawned only while none has been killed.
    int SpawnedCount() const { return static_cast<int>(gc->enemys().size()); }
    // Valid only for the camera's present pose; a point computed before the camera moves no longer
    // hits the same spot afterwards.
    Vector2 ScreenOf(Vector3 world) {
        Vector3 s = gc->sceneData().mainCamera->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    std::vector<Transform*> Blocks() {
        std::vector<Transform*> out;
        // The build area has children that are not blocks, such as the grid lines, so the tag
        // picks the blocks out, and those already destroyed are skipped.
        for (Transform* t : gc->Current().buildArea->children())
            if (t->gameObject()->CompareTag("Obstracle") && !t->gameObject()->destroyed()) out.push_back(t);
        return out;
    }
    int BlocksPlaced() { return static_cast<int>(Blocks().size()); }
    // After three seconds the camera is within 0.05 units of its build view, near enough for
    // ScreenOf to hit the intended two-unit cell.
    void SettleCamera() { h.StepSeconds(3); }
};

TEST_F(BattleTest, StoredLevelThreeStartsTheFourthLevelWithoutTutorialCues) {
    Load(3);
    EXPECT_EQ(gc->currentLevel(), 3);
    EXPECT_TRUE(gc->Current().map->activeInHierarchy());
    EXPECT_TRUE(gc->Current().buildArea->gameObject()->activeInHierarchy());
    gc->StartLevel();
    // The index counts from zero and the labels from one: index 3 reads "4", with "5" as the next
    // level.
    EXPECT_EQ(gc->sceneData().levelInfo->text, "4");
    EXPECT_EQ(gc->sceneData().nextInfo->text, "5");
    h.Step();
    for (auto& line : h.TraceLines()) EXPECT_EQ(line.find("\"Tutorial\""), std::string::npos) << line;
    // One trace line that holds both the name and the zero value is enough; the two found on
    // different lines would not count.
    bool stateZero = false;
    for (auto& line : h.TraceLines())
        stateZero |= line.find("\"State\"") != std::string::npos && line.find("\"value\":0") != std::string::npos;
    EXPECT_TRUE(stateZero);
}

// Every level reloads the scene, so it holds its own level's map only; a level changed while the
// scene loaded still gets its map, shown alone.
TEST_F(BattleTest, TheSceneHoldsOnlyThePlayedLevelsMap) {
    auto maps = [] {
        std::vector<GameObject*> out;
        // rfind with position 0 tests for a prefix. Inactive maps are listed too, so a hidden
        // leftover map would show up in the count.
        for (auto& o : engine::Engine::Current().objects())
            if (o->name.rfind("Map ", 0) == 0 && !o->destroyed()) out.push_back(o.get());
        return out;
    };
    Load(48);
    ASSERT_EQ(maps().size(), 1u);
    EXPECT_EQ(maps()[0]->name, "Map graveyard");
    EXPECT_EQ(gc->Current().map, maps()[0]);

    ProtectedPrefs::SetInt("activityplay", 16);
    h.LoadScene("main");
    gc = test::Harness::FindComponent<GameController>();
    ProtectedPrefs::SetInt("activityplay", 8);  // after the assembly, before the controller's start
    h.Step();
    // One map was assembled for index 16, the other was added when the controller started with
    // index 8.
    ASSERT_EQ(maps().size(), 2u);
    EXPECT_EQ(gc->Current().map->name, "Map orchard");
    for (GameObject* m : maps()) EXPECT_EQ(m->activeSelf(), m == gc->Current().map) << m->name;
}

TEST_F(BattleTest, FirstLevelWithoutAStoredIndexSetsTheTutorialCues) {
    Load();
    EXPECT_EQ(gc->currentLevel(), 0);
    EXPECT_FLOAT_EQ(gc->sceneData().tutorialAnimator->GetFloat("Tutorial"), 2);
    // The cue goes from 2 at the start to 3 once a kind is chosen, to 1 at the start button and
    // back to 0 about three seconds later. Each value is read before the next call overwrites it.
    gc->Building(1);
    EXPECT_FLOAT_EQ(gc->sceneData().tutorialAnimator->GetFloat("Tutorial"), 3);
    gc->StartLevel();
    EXPECT_FLOAT_EQ(gc->sceneData().tutorialAnimator->GetFloat("Tutorial"), 1);
    h.StepSeconds(3.1f);
    EXPECT_FLOAT_EQ(gc->sceneData().tutorialAnimator->GetFloat("Tutorial"), 0);
}

TEST_F(BattleTest, DamagedStoredIndexPlaysTheFirstRepeatingLevel) {
    Load(999);
    // 999 lies past the 56 shipped levels. Index 40 is the 41st level, which exists in any
    // accepted file because the loader refuses fewer than 41.
    EXPECT_EQ(gc->currentLevel(), 40);
    EXPECT_TRUE(h.LogContains("not in the level list"));
}

TEST_F(BattleTest, WaveOfThreeEveryTwoSecondsThenTheBoss) {
    Load(5);
    OnlyWave({"w", Template{"zombie"}, 3, 2.0f, Template{"boss"}}, 1.0f);
    gc->StartLevel();
    std::vector<float> spawnTimes;
    float waveStart = -1;
    // Ten seconds at 30 frames each. The boss is due about seven seconds after the start (a pause
    // of one, then three gaps of two), so the loop also covers the time after it, when nothing
    // more may come.
    for (int frame = 0; frame < 30 * 10; ++frame) {
        int before = SpawnedCount();
        h.Step();
        // Times count from the first frame seen in SPAWNING, which leaves the pause before the
        // wave out of them.
        if (gc->gameState() == GameState::SPAWNING && waveStart < 0) waveStart = Time::time();
        // Records one time for each new enemy, even when several appear in the same frame.
        for (int n = before; n < SpawnedCount(); ++n) spawnTimes.push_back(Time::time() - waveStart);
    }
    ASSERT_EQ(spawnTimes.size(), 4u);
    // Expected at 0, 2, 4 and 6 seconds; the boss is the fourth and keeps the same gap after the
    // last zombie.
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(spawnTimes[static_cast<size_t>(i)], 2.0f * static_cast<float>(i), 0.05f);
    EXPECT_EQ(gc->gameState(), GameState::WAITING);
    EXPECT_EQ(gc->maxEnemyCount(), 3);  // the boss is not counted
    EXPECT_TRUE(gc->enemys().back()->gameObject()->GetComponent<Enemy>() != nullptr);
}

// Zombies of one portal come out around it, each clear of the others' bodies, not stacked on its point.
TEST_F(BattleTest, AWaveFromOnePortalComesOutWithoutOverlapping) {
    Load(5);
    OnlyWave({"w", Template{"zombie"}, 12, 0.0f, {}}, 0.0f);
    auto& points = GameControllerProbe::Level(*gc).spawnPoints;
    // With a single spawn point left, the distance between zombies can only come from how they are
    // placed around it.
    points.resize(1);
    gc->StartLevel();
    std::vector<Vector3> placed;
    ASSERT_TRUE(h.StepUntil([&] {
        // Each position is read once, when its zombie is first seen, so later walking does not
        // change the recorded value.
        for (size_t n = placed.size(); n < gc->enemys().size(); ++n) placed.push_back(gc->enemys()[n]->position());
        return placed.size() == 12;
    }, 5));
    float nearest = 1e9f, farthest = 0;
    for (size_t a = 0; a < placed.size(); ++a) {
        farthest = std::max(farthest, Math::Distance(placed[a], points[0]->position()));
        // Starting at a + 1 compares each pair once and no zombie with itself; twelve zombies make
        // 66 pairs.
        for (size_t b = a + 1; b < placed.size(); ++b) {
            Vector3 d = placed[a] - placed[b];
            // Measured on the ground plane only, since a difference in height would not keep two
            // bodies apart.
            nearest = std::min(nearest, std::sqrt(d.x * d.x + d.z * d.z));
        }
    }
    EXPECT_GE(nearest, 1.2f);  // two bodies of radius 0.6
    EXPECT_LT(farthest, 3.0f);  // still at the portal
}

TEST_F(BattleTest, FirstEnemyComesTimeBetweenWavesAfterTheStartButton) {
    Load(5);
    OnlyWave({"w", Template{"zombie"}, 2, 3.0f, {}});
    gc->StartLevel();
    float started = Time::time();
    // The limit is longer than the expected five seconds, so a somewhat late spawn fails at the
    // next line, which prints the time it took.
    ASSERT_TRUE(h.StepUntil([&] { return SpawnedCount() > 0; }, 7));
    EXPECT_NEAR(Time::time() - started, 5.0f, 0.1f);
}

TEST_F(BattleTest, EmptyWaveIsCompletedByTheNextPoll) {
    Load(5);
    OnlyWave({"empty", Template{"zombie"}, 0, 1.0f, {}}, 0.0f);
    gc->StartLevel();
    h.Step(2);
    EXPECT_EQ(gc->gameState(), GameState::WAITING);
    // The check for a cleared wave runs once a second; 1.05 seconds covers a full period and one
    // frame more.
    EXPECT_TRUE(h.StepUntil([&] { return gc->gameState() == GameState::WIN; }, 1.05f));
}

TEST_F(BattleTest, ProgressBarFollowsKillsAndTheLastKillWinsWithinASecond) {
    Load(5);
    auto& level = GameControllerProbe::Level(*gc);
    // Ten enemies over both waves, so each kill fills a tenth of the bar: 0.1 after the first and
    // 0.5 after the first wave.
    level.waves = {{"a", Template{"zombie"}, 5, 0.0f, {}}, {"b", Template{"zombie"}, 5, 0.0f, {}}};
    level.timeBetwenWaves = 0.5f;
    gc->StartLevel();
    ASSERT_TRUE(h.StepUntil([&] { return gc->gameState() == GameState::WAITING; }, 3));
    ASSERT_EQ(SpawnedCount(), 5);
    std::vector<float> fills;
    while (!gc->enemys().empty()) {
        // The pointer is taken before EnemyKilled, which removes the entry from the list; the
        // object itself is destroyed only after that.
        Transform* t = gc->enemys().front().Get();
        gc->EnemyKilled(t);
        Destroy(t->gameObject());
        fills.push_back(gc->sceneData().levelProgress->fillAmount);
    }
    EXPECT_NEAR(fills.front(), 0.1f, 1e-6);
    EXPECT_NEAR(fills.back(), 0.5f, 1e-6);
    ASSERT_TRUE(h.StepUntil([&] { return gc->gameState() == GameState::COUNTING; }, 1.1f));
    // Counts from zero, so 1 is the second wave.
    EXPECT_EQ(gc->nextWave(), 1);
    ASSERT_TRUE(h.StepUntil([&] { return SpawnedCount() == 5; }, 1));
    while (!gc->enemys().empty()) gc->EnemyKilled(gc->enemys().front().Get());
    EXPECT_TRUE(h.StepUntil([&] { return gc->gameState() == GameState::WIN; }, 1.05f));
    EXPECT_FLOAT_EQ(gc->sceneData().levelProgress->fillAmount, 1.0f);
}

TEST_F(BattleTest, KillOfAnUnknownEnemyStillCounts) {
    Load(5);
    gc->StartLevel();
    int before = gc->currentEnemyCount();
    // Null matches no entry in the list, yet the counter and the progress bar must move as for a
    // listed enemy.
    gc->EnemyKilled(nullptr);
    EXPECT_EQ(gc->currentEnemyCount(), before - 1);
    EXPECT_GT(gc->sceneData().levelProgress->fillAmount, 0);
}

TEST_F(BattleTest, GameOverStopsSpawningForGood) {
    Load(5);
    OnlyWave({"w", Template{"zombie"}, 5, 1.0f, Template{"boss"}}, 0.0f);
    gc->StartLevel();
    ASSERT_TRUE(h.StepUntil([&] { return SpawnedCount() == 2; }, 3));
    // The archer's death ends the battle, and it no longer shoots the two that are out.
    test::Harness::FindComponent<PlayerController>()->Die();
    // Three zombies and the boss are still due, one second apart, so spawning that went on would
    // be done after about four seconds.
    h.StepSeconds(8);
    EXPECT_EQ(SpawnedCount(), 2);
    EXPECT_EQ(gc->gameState(), GameState::GAMEOVER);
    h.Back();
    h.Step();
    // Scene 1 is the battle and scene 0 the menu: the back key must not leave a lost battle.
    EXPECT_EQ(SceneManager::ActiveSceneIndex(), 1);
}

struct BackCase {
    const char* name;
    GameState state;
    // Whether the menu is the active scene one frame after the key press.
    bool leaves;
};

TEST_F(BattleTest, BackKeyLeavesForTheMenuExceptWhileWaitingOrLost) {
    const BackCase cases[] = {{"creating", GameState::CREATING, true},   {"counting", GameState::COUNTING, true},
                              {"spawning", GameState::SPAWNING, true},   {"win", GameState::WIN, true},
                              {"waiting", GameState::WAITING, false},    {"gameover", GameState::GAMEOVER, false}};
    for (const BackCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Loaded anew for each case, because the case before may have left for the menu and `gc`
        // would point into a scene that is gone.
        Load(5);
        GameControllerProbe::SetWaveCountdown(*gc, 100);  // no wave starts during the check
        // Holds off the search for living enemies. There are none here, so in the WAITING case it
        // would find the wave cleared and change the state under test.
        GameControllerProbe::SetSearchCountdown(*gc, 100);
        GameControllerProbe::SetState(*gc, c.state);
        h.Back();
        h.Step();
        EXPECT_EQ(SceneManager::ActiveSceneIndex() == 0, c.leaves);
    }
}

// The battle reads the back key as held: a press made while a wave is out is not lost, it leaves
// in the frame the wave is found cleared.
TEST_F(BattleTest, ABackKeyHeldThroughAWaveLeavesWhenTheWaveIsCleared) {
    Load(5);
    auto& level = GameControllerProbe::Level(*gc);
    level.waves = {{"a", Template{"zombie"}, 2, 0.0f, {}}, {"b", Template{"zombie"}, 2, 0.0f, {}}};
    level.timeBetwenWaves = 0.0f;
    gc->StartLevel();
    ASSERT_TRUE(h.StepUntil([&] { return gc->gameState() == GameState::WAITING; }, 3));
    h.HoldBack();
    // Longer than the one-second period of the check, so the held key is ignored across at least
    // one check that still finds enemies.
    h.StepSeconds(1.5f);
    ASSERT_EQ(SceneManager::ActiveSceneIndex(), 1) << "ignored while the wave is out";
    while (!gc->enemys().empty()) {
        Transform* t = gc->enemys().front().Get();
        gc->EnemyKilled(t);
        Destroy(t->gameObject());
    }
    // The key was not pressed again: the next check finds the list empty, and the key still held
    // takes effect then.
    EXPECT_TRUE(h.StepUntil([&] { return SceneManager::ActiveSceneIndex() == 0; }, 1.1f));
    h.StepSeconds(0.5f);
    EXPECT_FALSE(h.engine().quitRequested()) << "the key still held on the menu does not quit";
}

TEST(GridTest, SnapsToTwoUnitCellCorners) {
    struct Case {
        Vector3 hit, cell;
    };
    // Each axis goes down to a multiple of two, not to the nearest one and not toward zero: 1.99
    // gives 0, 2.0 gives 2 and -0.01 gives -2. The height of the hit is dropped.
    const Case cases[] = {{{1.99f, 0, 0}, {0, 0, 0}},
                          {{2.0f, 0, 0}, {2, 0, 0}},
                          {{-0.01f, 0, 0}, {-2, 0, 0}},
                          {{3.7f, 0.2f, -0.3f}, {2, 0, -2}},
                          {{5.0f, -2e-6f, 1.0f}, {4, 0, 0}}};  // the floor's hit a rounding error low
    for (const Case& c : cases) EXPECT_EQ(BuildPhase::GridPoint(c.hit), c.cell);
    // A block stands in the middle of its cell, one unit from the corner on both axes: corner (2,
    // 0, -2) gives (3, 0, -1).
    EXPECT_EQ(BuildPhase::GridPoint({3.7f, 0.2f, -0.3f}) + Vector3(1, 0, 1), Vector3(3, 0, -1));
}

TEST_F(BattleTest, SlotsShowDistinctKindsAndTheFirstIsChosen) {
    Load(5);
    std::set<std::string> icons;
    const auto& slots = gc->sceneData().slotPanel;
    for (Image* slot : slots) icons.insert(slot->sprite);
    // The set drops repeated icons, so equal sizes mean that no two slots show the same one.
    EXPECT_EQ(icons.size(), slots.size());
    const auto& kinds = gc->Current().obstracles;
    const BuildPhase& build = gc->buildPhase();
    // The chosen value is an index into the level's kinds, not a slot number, so it is compared
    // through the icon.
    EXPECT_EQ(kinds[static_cast<size_t>(build.currentObstracle())].icon, slots[0]->sprite);
    // A click on slot 2 chooses the kind it shows.
    Rect r = slots[2]->gameObject()->GetComponent<RectTransform>()->screenRect();
    h.Click(r.center());
    EXPECT_EQ(kinds[static_cast<size_t>(build.currentObstracle())].icon, slots[2]->sprite);
    EXPECT_EQ(BlocksPlaced(), 0);  // a press over the interface places nothing
}

// The outline sits on the slot whose kind is chosen; the mode button names the tool in use.
TEST_F(BattleTest, OutlineFollowsTheChosenSlotAndTheModeButtonSaysTheTool) {
    Load(5);
    // Returns every slot whose outline is on, so comparing with a list of one also proves that the
    // others are off.
    auto outlined = [] {
        std::vector<int> on;
        for (int i = 0; i < 3; ++i)
            if (test::Harness::Find("Chosen" + std::to_string(i))->activeSelf()) on.push_back(i);
        return on;
    };
    EXPECT_EQ(outlined(), std::vector<int>{0});
    const std::vector<int>& kinds = gc->buildPhase().slotKinds();
    // Building takes the index of a kind; slotKinds translates a slot into it.
    gc->Building(kinds[2]);
    EXPECT_EQ(outlined(), std::vector<int>{2});
    gc->Building(kinds[1]);
    EXPECT_EQ(outlined(), std::vector<int>{1});
    Text* label = test::Harness::Find("ModeLabel")->GetComponent<Text>();
    EXPECT_EQ(label->text, "BUILD");
    gc->ChangeState();
    EXPECT_EQ(label->text, "REMOVE");
    gc->ChangeState();
    EXPECT_EQ(label->text, "BUILD");
}

TEST_F(BattleTest, DraggingPaintsOneBlockPerNewCellAndRemoveModeWipesThem) {
    Load(5);
    SettleCamera();
    h.Press(ScreenOf({3.0f, 0, 3.0f}));
    h.Step(5);  // holding still inside one cell places one block
    EXPECT_EQ(BlocksPlaced(), 1);
    // Each step enters a new cell, with corners at x 4, 6 and 8, so three blocks join the one
    // placed by the press.
    for (float x : {5.0f, 7.0f, 9.0f}) h.MoveTo(ScreenOf({x, 0, 3.0f}));
    h.Release(ScreenOf({9.0f, 0, 3.0f}));
    ASSERT_EQ(BlocksPlaced(), 4);
    Transform* first = Blocks().front();
    EXPECT_EQ(first->position(), Vector3(3, 0, 3));
    EXPECT_TRUE(first->gameObject()->CompareTag("Obstracle"));

    h.Click(ScreenOf({3.0f, 1.0f, 3.0f}));  // on a block while building: nothing
    EXPECT_EQ(BlocksPlaced(), 4);
    gc->ChangeState();
    h.Drag(ScreenOf({3.0f, 2.0f, 3.0f}), ScreenOf({9.0f, 2.0f, 3.0f}), 12);
    h.Step();
    EXPECT_EQ(BlocksPlaced(), 0);
    EXPECT_EQ(gc->buildPhase().lastHitPoint(), Vector3(8, 0, 2));  // removal leaves it
    gc->ChangeState();
    h.Click(ScreenOf({9.0f, 0, 3.0f}));  // the same cell as the last placement: nothing
    EXPECT_EQ(BlocksPlaced(), 0);
    // Corner (-4, 0, 2) differs from the last cell used, so placing works again.
    h.Click(ScreenOf({-3.0f, 0, 3.0f}));
    EXPECT_EQ(BlocksPlaced(), 1);
}

TEST_F(BattleTest, FirstPressInTheOriginCellPlacesNothing) {
    Load(5);
    SettleCamera();
    // The point snaps to cell (0, 0, 0), and the very first press there is handled like a press on
    // the cell used last.
    h.Click(ScreenOf({1.0f, 0, 1.0f}));
    EXPECT_EQ(BlocksPlaced(), 0);
}

TEST_F(BattleTest, BlocksBreakAfterTheirHealthInEnemyContacts) {
    Load(5);
    // Wraps the shipped crate under a new name and changes only its health, so the plain crate in
    // this test keeps its own value.
    RegisterTemplate("toughBlock", [] {
        GameObject* o = Instantiate(Template{"blockCrate"}, {}, Math::Identity());
        o->GetComponent<Obstracle>()->health = 250;
        return o;
    });
    GameObject* weak = Instantiate(Template{"blockCrate"}, {-5, 0, 5}, Math::Identity());
    GameObject* tough = Instantiate(Template{"toughBlock"}, {5, 0, 5}, Math::Identity());
    GameObject* walker = GameObject::Create("walker");
    walker->tag = "Enemy";
    walker->AddComponent<SphereCollider>()->SetRadius(0.4f);
    GameObject* archer = GameObject::FindWithTag("Player");
    // The first move brings the body against the block, the second takes it away again, so that
    // each call makes a new contact instead of prolonging the last one.
    auto bump = [&](Transform* t, Vector3 at) {
        t->SetPosition(at + Vector3(0, 1, -1.1f));
        h.Step();
        t->SetPosition(at + Vector3(0, 1, -3));
        h.Step();
    };
    bump(archer->transform(), {-5, 0, 5});  // not an enemy: nothing
    EXPECT_FALSE(weak->GetComponent<Obstracle>()->broken());
    bump(walker->transform(), {-5, 0, 5});
    EXPECT_TRUE(weak->GetComponent<Obstracle>()->broken());
    EXPECT_FALSE(weak->GetComponent<Obstracle>()->mesh->activeSelf());
    EXPECT_TRUE(weak->GetComponent<Obstracle>()->destroyEffect->activeSelf());
    // With 250 health the block stands after two contacts and breaks at the third; 100 a contact,
    // for example, would leave 50 after two.
    for (int i = 0; i < 2; ++i) bump(walker->transform(), {5, 0, 5});
    EXPECT_FALSE(tough->GetComponent<Obstracle>()->broken());
    bump(walker->transform(), {5, 0, 5});
    EXPECT_TRUE(tough->GetComponent<Obstracle>()->broken());
    // A broken block no longer stands in the way: its mesh is hidden and its collider is off,
    // though the object still exists.
    EXPECT_FALSE(tough->GetComponent<Obstracle>()->collider->enabled());
}

TEST_F(BattleTest, CameraShowsTheMapViewThenSwitchesToTheFollowView) {
    Load(5);
    auto* rig = test::Harness::FindComponent<CameraFollow>();
    Camera* cam = rig->camera;
    EXPECT_TRUE(cam->orthographic);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 23);
    SettleCamera();
    EXPECT_NEAR(Math::Distance(cam->transform()->position(), gc->CameraOffset()), 0, 0.05f);
    EXPECT_NEAR(cam->transform()->forward().y, -1, 1e-3);
    gc->StartLevel();
    h.Step();
    EXPECT_FALSE(cam->orthographic);
    rig->height = 12;
    rig->distance = 8;
    // The goal lies `height` above the target and `distance` behind it along z: 0 + 12 and 5 - 8.
    EXPECT_EQ(rig->FollowGoal({10, 0, 5}, false), Vector3(10, 12, -3));
    // After a win both offsets shrink to 0.4 of their value: y is 12 * 0.4 = 4.8 and z is 5 - 8 *
    // 0.4 = 1.8.
    Vector3 won = rig->FollowGoal({10, 0, 5}, true);
    EXPECT_NEAR(won.y, 4.8f, 1e-5);
    EXPECT_NEAR(won.z, 1.8f, 1e-5);
    h.StepSeconds(3);
    Vector3 p = rig->camTarget->position();
    // The goal is computed from where the target is now, so the check holds even if it has moved
    // since the start.
    EXPECT_NEAR(Math::Distance(cam->transform()->position(), rig->FollowGoal(p, false)), 0, 0.05f);
    EXPECT_NEAR(Math::EulerAngles(cam->transform()->rotation()).x, 45, 0.5f);
}

// The tilt glides by the same fraction of what is left every frame, whatever the frame time; a
// fraction of 1 or more takes the goal at once.
TEST_F(BattleTest, TheCameraTiltsFromTheMapViewToTheFollowViewByAFixedFractionAFrame) {
    for (float smoothness : {0.25f, 0.5f, 1.5f}) {
        SCOPED_TRACE(smoothness);
        Load(5);
        auto* rig = test::Harness::FindComponent<CameraFollow>();
        SettleCamera();
        // The expected angles below start from 90 degrees, so the camera must have reached the map
        // view before the level starts.
        ASSERT_NEAR(Math::EulerAngles(rig->transform()->rotation()).x, 90, 0.01f);
        rig->smoothness = smoothness;
        gc->StartLevel();
        float left = 45;  // from straight down to the follow view's 45 degrees
        for (int frame = 1; frame <= 5; ++frame) {
            h.Step();
            // With 0.25, the 45 degrees left become 33.75 after one frame and about 25.3 after
            // two; with 1.5 the cap makes it 0, so the first frame already shows the final 45
            // degrees.
            left *= 1 - std::min(smoothness, 1.0f);
            EXPECT_NEAR(Math::EulerAngles(rig->transform()->rotation()).x, 45 + left, 0.02f) << "frame " << frame;
        }
    }
}

// The faint grid over the build area helps placing blocks and goes once the fight starts.
TEST_F(BattleTest, TheBuildAreasGridShowsOnlyWhileBuilding) {
    Load(5);
    Transform* lines = gc->Current().buildArea->Find("GridLines");
    ASSERT_NE(lines, nullptr);
    h.Step();
    EXPECT_TRUE(lines->gameObject()->activeSelf());
    gc->StartLevel();
    h.Step();
    EXPECT_FALSE(lines->gameObject()->activeSelf());
}

TEST_F(BattleTest, JoystickIsOffInTheBuildPhaseAndOnAfterTheStartButton) {
    Load(5);
    auto* stick = gc->sceneData().joystick;
    h.Drag({200, 200}, {300, 200}, 3);
    EXPECT_EQ(stick->direction, Vector2(0.0f));
    gc->StartLevel();
    h.Press({200, 200});
    h.MoveTo({300, 200});
    // Read while the press is still held, because the release sets the direction back to zero. A
    // move of 100 pixels to the right gives the full x of 1.
    EXPECT_NEAR(stick->direction.x, 1, 1e-5);
    h.Release({300, 200});
    EXPECT_EQ(stick->direction, Vector2(0.0f));
}

}  // namespace

namespace {

// The last three seconds before the first wave count down 3-2-1; each wave starts under "WAVE n/m".
TEST_F(BattleTest, TheCountdownShowsThreeTwoOneAndEachWaveItsBanner) {
    Load(5);
    auto& level = GameControllerProbe::Level(*gc);
    level.waves = {{"a", Template{"zombie"}, 1, 0.1f, {}}, {"b", Template{"zombie"}, 1, 0.1f, {}}};
    level.timeBetwenWaves = 5;
    gc->StartLevel();
    Transform* banner = gc->sceneData().nextGo->transform()->root()->Find("BattleView/WaveBanner");
    ASSERT_NE(banner, nullptr);
    Text* text = banner->gameObject()->GetComponent<Text>();
    // The number shown is the time left, rounded up. Of the five seconds, 4 are left here, then
    // 2.5 ("3"), 1.5 ("2") and 0.5 ("1"); at 5.2 seconds the wave has begun.
    h.StepSeconds(1);
    EXPECT_FALSE(banner->gameObject()->activeSelf()) << "nothing before the last three seconds";
    h.StepSeconds(1.5f);
    EXPECT_EQ(text->text, "3");
    h.StepSeconds(1);
    EXPECT_EQ(text->text, "2");
    h.StepSeconds(1);
    EXPECT_EQ(text->text, "1");
    h.StepSeconds(0.7f);
    EXPECT_TRUE(banner->gameObject()->activeSelf());
    EXPECT_EQ(text->text, "WAVE 1/2");
    h.StepSeconds(2);
    EXPECT_FALSE(banner->gameObject()->activeSelf());
}

// The stored balance and the level show from the first frame of the build phase on.
TEST_F(BattleTest, TheBuildPhaseShowsTheStoredBalanceAndTheLevel) {
    // Written before the scene loads, so that the label can show it from the first frame without
    // any later change of the balance.
    ProtectedPrefs::SetInt("mob.ads.activityHandler", 137);
    Load(2);
    EXPECT_EQ(gc->gameState(), GameState::CREATING);
    EXPECT_EQ(gc->sceneData().coinsValue->text, "137");
    EXPECT_EQ(gc->sceneData().levelTitle->text, "LEVEL 3");
    EXPECT_TRUE(gc->sceneData().levelTitle->gameObject()->activeInHierarchy());
}

TEST_F(BattleTest, CoinLabelFollowsTheBalanceAndTheStartIsReported) {
    Load(2);
    gc->StartLevel();
    EXPECT_EQ(gc->sceneData().coinsValue->text, std::to_string(ProfileManager::instance()->CoinsCount()));
    // No frame is stepped before the label is read: it is updated within the call that changes the
    // balance.
    ProfileManager::instance()->SetCoinsCount(41);
    EXPECT_EQ(gc->sceneData().coinsValue->text, "41");
    std::ifstream analytics(h.dataDir() / "analytics.jsonl");
    std::string all((std::istreambuf_iterator<char>(analytics)), std::istreambuf_iterator<char>());
    EXPECT_NE(all.find("level 3"), std::string::npos);
    // After the battle scene is gone a balance change reaches no controller, only the menu's label.
    SceneManager::LoadScene(0);
    h.Step();
    ProfileManager::instance()->SetCoinsCount(42);
    auto* menu = test::Harness::FindComponent<MainMenu>();
    ASSERT_NE(menu, nullptr);
    // The menu's own subscription is the only one left, so the battle's controller has removed its
    // own on the way out.
    EXPECT_EQ(ProfileManager::instance()->CoinsUpdate.Count(), 1);
    EXPECT_EQ(menu->coinsCount->text, "42");
}

}  // namespace

namespace {

// Agents keep the surface's clearance from blocks; a zombie pressed up that close still touches
// the block, so blocks really wear down.
TEST_F(BattleTest, ZombieAtTheSurfaceClearanceTouchesABlock) {
    Load(5);
    GameObject* block = Instantiate(Template{"blockCrate"}, {1, 0, 1}, Math::Identity());
    GameObject* zombie = Instantiate(Template{"zombie"}, {8, 0, 8}, Math::Identity());
    zombie->GetComponent<NavMeshAgent>()->SetEnabled(false);  // placed by hand, not by the crowd
    // One frame with the zombie far away, so that the contact begins with the move that follows.
    h.Step();
    // The block's cell spans x from 0 to 2, so the zombie's centre ends up 0.02 less than the
    // agent radius beyond the cell's edge.
    zombie->transform()->SetPosition({1.98f + kArenaAgentRadius, 0, 1});
    h.Step();
    EXPECT_TRUE(block->GetComponent<Obstracle>()->broken());
}

}  // namespace
