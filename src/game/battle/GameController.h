#pragma once
// The battle controller: one level of the battle scene from its first frame to its outcome.
// Build phase (obstacle placement), wave countdown and spawning, the living-enemy poll, the
// progress bar, and the ways out of the battle.

#include <functional>
#include <vector>

#include "platform/callbacks.h"
#include "platform/scene.h"

class Animator;
class Button;
class Camera;
class Image;
class Joystick;
class Text;

enum class GameState { CREATING = 0, SPAWNING = 1, WAITING = 2, COUNTING = 3, WIN = 4, GAMEOVER = 5 };
enum class Mode { BUILDING = 0, REMOVING = 1 };

class GameController : public Component {
public:
    struct Wave {
        std::string name;
        Template enemy;
        int count = 0;
        float rate = 0;
        Template boss;
    };
    struct Obstracles {
        std::string icon;
        Template blockTemplate;
    };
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

    GameState gameState = GameState::CREATING;
    Mode buildMode = Mode::BUILDING;

    // Scene data.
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
    Joystick* joystick = nullptr;
    Animator* gameViewAnimator = nullptr;
    Animator* tutorialAnimator = nullptr;
    int buildLayer = 0;
    std::vector<Image*> slotPanel;
    std::vector<Level> level;

    std::vector<Ref<Transform>> enemys;
    int currentLevel = 0;
    int currentObstracle = 0;
    int currentEnemyCount = 0;
    int maxEnemyCount = 0;
    float waveCountdown = 0;
    int nextWave = 0;
    float serchCountdown = 1;
    Vector3 lastHitPoint{0.0f};
    CallbackList<> playerWin;
    CallbackList<Transform*> playerReset;
    int coinsAbserb = 0;

    int CoinsAbserb() const { return coinsAbserb; }
    void CoinsAbserb(int value) { coinsAbserb = value; }

    void StartLevel();
    void EnemyKilled(Transform* t);
    void GameOver();
    Vector3 CameraOffset() const;
    void Building(int id);
    void ChangeState();
    void CompleteLevel();
    void MainMenu();
    void NextLevel();
    void RestartLevel();
    void SceneReload();
    void Wait(float seconds, std::function<void()> action);

    /// The snapped cell corner of a ground hit: 2 * floor(p / 2) on every axis.
    static Vector3 GridPoint(Vector3 p);

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void StartBuilder();
    void BuildInput();
    void FillSlots();
    void BakeNavMesh();
    void CoinsText(int count);
    bool EnemyIsAlive();
    void WaveCompleted();
    void SpawnEnemy(const Template& enemy);
    void SetState(float value);
    void SetTutorial(float value);
    Level& Current() { return level[static_cast<size_t>(currentLevel)]; }
    const Level& Current() const { return level[static_cast<size_t>(currentLevel)]; }
    Routine SpawnWave(Wave wave);
    Routine TutorialEnd();
    Routine _wait(float time, std::function<void()> callback);
};
