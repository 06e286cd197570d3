// SPDX-License-Identifier: MIT
#pragma once
// The battle controller: one level of the battle scene from its first frame to its outcome.
// Build phase (through BuildPhase), wave countdown and spawning, the living-enemy poll, the
// progress bar, and the ways out of the battle. Its state is its own: other components read it
// through the accessors and hear of changes through the callback lists.

#include <functional>
#include <vector>

#include "game/battle/ArenaBuilder.h"
#include "game/battle/BuildPhase.h"
#include "game/content/BattleContent.h"
#include "game/player/PlayerPeers.h"
#include "platform/callbacks.h"
#include "platform/scene.h"

class Animator;
class Button;
class Camera;
class Image;
class Joystick;
class Text;

class GameController : public PlayerBattle {
public:
    struct Wave {
        std::string name;
        Template enemy;
        int count = 0;
        float rate = 0;
        Template boss;
    };
    using Obstracles = BuildPhase::Obstracles;
    /// The level being played, derived at scene start from its definition and its arena's objects.
    struct Level {
        GameObject* map = nullptr;
        Transform* buildArea = nullptr;
        Transform* playerSpawnPoint = nullptr;
        Vector3 gridOffset{0.0f};
        Vector3 cameraOffset{0.0f};
        std::vector<Obstracles> obstracles;
        std::vector<Wave> waves;
        std::vector<Transform*> spawnPoints;
        float timeBetwenWaves = 5;
    };
    /// What the scene assembly wires in once, before the scene starts.
    struct SceneData {
        Camera* mainCamera = nullptr;
        Button* retryBtn = nullptr;
        Button* nextBtn = nullptr;
        GameObject* retryGo = nullptr;
        GameObject* nextGo = nullptr;
        GameObject* giftGo = nullptr;
        Ref<Text> coinsValue;
        Text* levelInfo = nullptr;
        Text* nextInfo = nullptr;
        Image* levelProgress = nullptr;
        Text* levelTitle = nullptr;       // "LEVEL {level}", from scene start on
        std::string levelTitleText;
        Text* wonCoins = nullptr;         // the coins this battle earned, on the won screen
        std::string wonCoinsText;         // with the blank "{coins}"
        Joystick* joystick = nullptr;
        Ref<Transform> archer;  // kept in view by the walls and blocks the camera sees through
        Animator* gameViewAnimator = nullptr;
        Animator* tutorialAnimator = nullptr;
        int buildLayer = 0;
        std::vector<Image*> slotPanel;
        const BattleContent* content = nullptr;  // the levels in play order; outlives the scene
        std::vector<ArenaObjects> arenas;        // one per entry of content->arenas, in that order;
                                                 // only the played level's is built
    };

    /// The index of the level a battle scene plays: the stored one, or for a stored index outside
    /// the list the first repeating level.
    static int LevelToPlay(const BattleContent& content);

    /// The rewarded video has paid this battle's coins again; a second one would pay nothing.
    CallbackList<> rewardPaid;

    void SetSceneData(SceneData data) { scene_ = std::move(data); }
    const SceneData& sceneData() const { return scene_; }

    GameState gameState() const override { return gameState_; }
    int currentLevel() const { return currentLevel_; }
    /// The level being played; valid from the scene start on.
    const Level& Current() const { return current_; }
    /// Placed and removed blocks, the chosen kind and the mode; subscribe to its callback lists.
    const BuildPhase& buildPhase() const { return build_; }
    const std::vector<Ref<Transform>>& enemys() const { return enemys_; }
    int currentEnemyCount() const { return currentEnemyCount_; }
    int maxEnemyCount() const { return maxEnemyCount_; }
    int nextWave() const { return nextWave_; }
    /// Seconds left before the next wave starts.
    float waveCountdown() const { return waveCountdown_; }

    int CoinsAbserb() const override { return coinsAbserb_; }
    void CoinsAbserb(int value) override { coinsAbserb_ = value; }

    void StartLevel();
    void EnemyKilled(Transform* t) override;
    void GameOver() override;
    Vector3 CameraOffset() const;
    void Building(int id);
    void ChangeState();
    /// A controller's paint: the build input of one frame straight down onto the cell whose
    /// centre is `cellCentre`, with the rules of a touch there.
    void PaintCell(Vector3 cellCentre);
    /// Chooses the kind of the slot after the chosen one, as a click on that slot does.
    void NextSlot();
    void CompleteLevel();
    /// Asks for a rewarded video whose payout adds this battle's collected coins to the balance again.
    void RequestReward();
    void MainMenu();
    void NextLevel();
    void RestartLevel();
    void SceneReload();
    void Wait(float seconds, std::function<void()> action);

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    friend struct GameControllerProbe;  // tests set up situations directly

    int StoredLevel() const;
    void EnsureArenaOf(int index);
    Level DeriveLevel(int index) const;
    void StartBuilder();
    void ShowMapOf(const Level& level);
    void BuildInput();
    void Painted(bool placed);
    void CollectTap();
    void PayReward();
    void Show(GameObject* panel, Button* button = nullptr);
    void BakeNavMesh();
    void CoinsText(int count);
    void WonCoinsText(int balance);
    bool EnemyIsAlive();
    void WaveCompleted();
    void SpawnEnemy(const Template& enemy);
    void SetState(float value);
    void SetTutorial(float value);
    Routine SpawnWave(Wave wave);
    Routine TutorialEnd();
    Routine _wait(float time, std::function<void()> callback);

    SceneData scene_;
    Level current_;
    BuildPhase build_;
    GameState gameState_ = GameState::CREATING;
    std::vector<Ref<Transform>> enemys_;
    int spawnedCount_ = 0;  // picks each zombie's place around its portal
    int currentLevel_ = 0;
    int currentEnemyCount_ = 0;
    int maxEnemyCount_ = 0;
    float waveCountdown_ = 0;
    int nextWave_ = 0;
    float serchCountdown_ = 1;
    int coinsAbserb_ = 0;
    int balanceAtStart_ = 0;  // the coin balance when the fight started
};
