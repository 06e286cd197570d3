#include "game/battle/GameController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/enemies/Enemy.h"
#include "game/player/Joystick.h"
#include "game/profile/ProfileManager.h"
#include "game/profile/ProtectedPrefs.h"
#include "platform/analytics.h"
#include "platform/animation.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace {
constexpr int kBattleFrameRate = 30;
constexpr int kLevelAfterLast = 40;
}  // namespace

// ---- Scene start and build phase

void GameController::Start() {
    currentLevel = ProtectedPrefs::HasKey("activityplay") ? ProtectedPrefs::GetInt("activityplay", 0) : 0;
    if (currentLevel < 0 || currentLevel >= static_cast<int>(level.size())) {
        // A damaged store: play the first repeating level rather than index past the list.
        Debug::Log("stored level " + std::to_string(currentLevel) + " is not in the level list; playing level " +
                   std::to_string(kLevelAfterLast + 1));
        currentLevel = std::min(kLevelAfterLast, static_cast<int>(level.size()) - 1);
    }
    StartBuilder();
    if (currentLevel == 0) SetTutorial(2);
    Application::SetTargetFrameRate(kBattleFrameRate);
    ProfileManager::instance->CoinsUpdate.Subscribe(this, &GameController::CoinsText);
}

void GameController::OnDestroy() {
    // A balance change after the battle scene is gone must not reach this controller.
    if (ProfileManager::instance) ProfileManager::instance->CoinsUpdate.Unsubscribe(this);
}


void GameController::StartBuilder() {
    Level& current = Current();
    if (!playerReset.Empty()) playerReset.Invoke(current.playerSpawnPoint);
    if (joystick) joystick->CanControll(false);
    for (size_t i = 0; i < level.size(); ++i) {
        if (static_cast<int>(i) == currentLevel)
            level[i].map->SetActive(true);
        else if (level[i].map != current.map)
            level[i].map->SetActive(false);
    }
    current.buildArea->gameObject()->SetActive(true);
    FillSlots();
    gameState = GameState::CREATING;
    SetState(0);
}

// Each slot shows a kind not shown yet, in random order; the first slot's kind is chosen.
void GameController::FillSlots() {
    const auto& kinds = Current().obstracles;
    std::vector<int> used;
    for (size_t i = 0; i < slotPanel.size(); ++i) {
        int id = Random::Range(0, static_cast<int>(kinds.size()));
        while (std::find(used.begin(), used.end(), id) != used.end()) id = Random::Range(0, static_cast<int>(kinds.size()));
        used.push_back(id);
        slotPanel[i]->sprite = kinds[static_cast<size_t>(id)].icon;
        if (auto* button = slotPanel[i]->gameObject()->GetComponent<Button>()) {
            button->onClick.RemoveAllListeners();
            button->onClick.AddListener(this, [this, id] { Building(id); });
        }
    }
    if (!used.empty()) currentObstracle = used.front();
}

void GameController::Building(int id) {
    currentObstracle = id;
    if (currentLevel == 0) SetTutorial(3);
}

void GameController::ChangeState() {
    buildMode = buildMode == Mode::BUILDING ? Mode::REMOVING : Mode::BUILDING;
}

Vector3 GameController::GridPoint(Vector3 p) {
    return {2.0f * std::floor(p.x * 0.5f), 2.0f * std::floor(p.y * 0.5f), 2.0f * std::floor(p.z * 0.5f)};
}

void GameController::BuildInput() {
    if (!Input::PointerHeld() || EventSystem::IsPointerOverUI() || !mainCamera) return;
    RaycastHit hit;
    if (!Physics::Raycast(mainCamera->ScreenPointToRay(Input::PointerPosition()), hit,
                          std::numeric_limits<float>::infinity(), buildLayer))
        return;
    GameObject* hitObject = hit.collider->gameObject();
    if (buildMode == Mode::REMOVING) {
        if (hitObject->CompareTag("Obstracle")) Destroy(hitObject);
        return;
    }
    if (!hitObject->CompareTag("Ground")) return;
    Vector3 cell = GridPoint(hit.point);
    if (cell == lastHitPoint) return;
    lastHitPoint = cell;
    Level& current = Current();
    const Template& block = current.obstracles[static_cast<size_t>(currentObstracle)].blockTemplate;
    if (GameObject* placed = Instantiate(block, cell + current.gridOffset, Math::Identity()))
        placed->transform()->SetParent(current.buildArea, true);
    if (currentLevel == 0) SetTutorial(4);
}

void GameController::BakeNavMesh() {
    if (auto* surface = Current().buildArea->gameObject()->GetComponent<NavMeshSurface>()) surface->BuildNavMesh();
    waveCountdown = Current().timeBetwenWaves;
}

// ---- The fight

void GameController::StartLevel() {
    SetState(1);
    gameState = GameState::COUNTING;
    if (joystick) joystick->CanControll(true);
    coinsAbserb = 0;
    for (const Wave& w : Current().waves) currentEnemyCount += w.count;
    maxEnemyCount = currentEnemyCount;
    if (levelProgress) levelProgress->fillAmount = 0;
    BakeNavMesh();
    if (levelInfo) levelInfo->text = std::to_string(currentLevel + 1);
    if (nextInfo) nextInfo->text = std::to_string(currentLevel + 2);
    if (currentLevel == 0) {
        SetTutorial(1);
        StartRoutine(TutorialEnd());
    }
    Analytics::ProgressionEvent(ProgressionStatus::Start, "level " + std::to_string(currentLevel + 1));
    CoinsText(ProfileManager::instance->CoinsCount());
}

void GameController::Update() {
    if (gameState == GameState::GAMEOVER) return;
    if (gameState == GameState::WAITING) {
        if (EnemyIsAlive()) return;
        WaveCompleted();
    }
    if (gameState == GameState::CREATING) BuildInput();
    if (gameState == GameState::SPAWNING || gameState == GameState::COUNTING) {
        if (waveCountdown > 0)
            waveCountdown -= Time::deltaTime();
        else if (gameState != GameState::SPAWNING)
            StartRoutine(SpawnWave(Current().waves[static_cast<size_t>(nextWave)]));
    }
    if (Input::BackKeyDown()) SceneManager::LoadScene(0);
}

Routine GameController::SpawnWave(Wave wave) {
    gameState = GameState::SPAWNING;
    for (int i = 0; i < wave.count; ++i) {
        SpawnEnemy(wave.enemy);
        co_await WaitForSeconds(wave.rate);
    }
    if (wave.boss) SpawnEnemy(wave.boss);
    if (gameState != GameState::GAMEOVER) gameState = GameState::WAITING;
}

void GameController::SpawnEnemy(const Template& enemy) {
    if (gameState == GameState::GAMEOVER) return;
    const auto& points = Current().spawnPoints;
    Transform* point = points[static_cast<size_t>(Random::Range(0, static_cast<int>(points.size())))];
    GameObject* spawned = Instantiate(enemy, point->position(), point->rotation());
    if (!spawned) return;
    if (auto* e = spawned->GetComponent<Enemy>()) e->Controller(this);
    enemys.emplace_back(spawned->transform());
}

bool GameController::EnemyIsAlive() {
    serchCountdown -= Time::deltaTime();
    if (serchCountdown > 0) return true;
    serchCountdown = 1;
    return !enemys.empty();
}

void GameController::WaveCompleted() {
    gameState = GameState::COUNTING;
    nextWave += 1;
    waveCountdown = Current().timeBetwenWaves;
    if (nextWave > static_cast<int>(Current().waves.size()) - 1) CompleteLevel();
}

void GameController::EnemyKilled(Transform* t) {
    auto it = std::find_if(enemys.begin(), enemys.end(), [t](const Ref<Transform>& e) { return e.Get() == t; });
    if (it != enemys.end()) enemys.erase(it);
    currentEnemyCount -= 1;
    if (levelProgress && maxEnemyCount > 0)
        levelProgress->fillAmount =
            1.0f / static_cast<float>(maxEnemyCount) * static_cast<float>(maxEnemyCount - currentEnemyCount);
}

void GameController::CoinsText(int count) {
    if (Text* label = coinsValue.Get()) label->text = std::to_string(count);
}

Vector3 GameController::CameraOffset() const { return Current().cameraOffset; }

// ---- Outcome and leaving the battle

void GameController::CompleteLevel() {
    gameState = GameState::WIN;
    nextWave = 0;
}

void GameController::GameOver() {
    gameState = GameState::GAMEOVER;
    SetState(3);
}

void GameController::MainMenu() { SceneManager::LoadScene(0); }
void GameController::NextLevel() { SceneReload(); }
void GameController::RestartLevel() { SceneReload(); }
void GameController::SceneReload() { SceneManager::LoadScene(SceneManager::ActiveSceneIndex()); }

void GameController::Wait(float seconds, std::function<void()> action) {
    StartRoutine(_wait(seconds, std::move(action)));
}

Routine GameController::_wait(float time, std::function<void()> callback) {
    co_await WaitForSeconds(time);
    callback();
}

Routine GameController::TutorialEnd() {
    co_await WaitForSeconds(3);
    SetTutorial(0);
}

void GameController::SetState(float value) {
    if (gameViewAnimator) gameViewAnimator->SetFloat("State", value);
}

void GameController::SetTutorial(float value) {
    if (tutorialAnimator) tutorialAnimator->SetFloat("Tutorial", value);
}
