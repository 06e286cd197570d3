// SPDX-License-Identifier: MIT
#include "game/battle/GameController.h"

#include <algorithm>
#include <string>

#include "game/content/TextFill.h"
#include "game/enemies/Enemy.h"
#include "game/player/Joystick.h"
#include "game/profile/AudiosManager.h"
#include "game/profile/GameSetup.h"
#include "game/profile/MediationManager.h"
#include "game/profile/ProfileManager.h"
#include "game/profile/ProtectedPrefs.h"
#include "game/profile/SaveKeys.h"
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
constexpr int kGiftLevel = 7;  // winning the eighth level gives the gift outfit

// Zombies come out around their portal's point, in front of it, not all on it: a crowd stacked on
// one point never spreads while it stands, and costs the physics a contact for every pair. Rings
// of 1, 4 and 7 places 1.3 apart, more than two zombies' bodies; the 13th takes the first again.
struct SpawnPlace {
    float radius;
    float degrees;  // from the portal's forward
};
constexpr SpawnPlace kSpawnPlaces[] = {{0, 0},      {1.3f, -90}, {1.3f, -30}, {1.3f, 30}, {1.3f, 90}, {2.6f, -90},
                                       {2.6f, -60}, {2.6f, -30}, {2.6f, 0},   {2.6f, 30}, {2.6f, 60}, {2.6f, 90}};

Vector3 SpawnPosition(const Transform& point, int spawned) {
    const SpawnPlace& p = kSpawnPlaces[static_cast<size_t>(spawned) % std::size(kSpawnPlaces)];
    Vector3 local = Math::Euler(0, p.degrees, 0) * Vector3(0, 0, p.radius);
    return point.position() + point.rotation() * local;
}
}  // namespace

// ---- Scene start and build phase

void GameController::Start() {
    currentLevel_ = StoredLevel();
    EnsureArenaOf(currentLevel_);
    current_ = DeriveLevel(currentLevel_);
    StartBuilder();
    if (currentLevel_ == 0) SetTutorial(2);
    Application::SetTargetFrameRate(kBattleFrameRate);
    ProfileManager::instance()->CoinsUpdate.Subscribe(this, &GameController::CoinsText);
    // The build phase shows the balance and the level too, not a 0 until the start button.
    CoinsText(ProfileManager::instance()->CoinsCount());
    if (scene_.levelTitle)
        scene_.levelTitle->text = FillText(scene_.levelTitleText, "{level}", std::to_string(currentLevel_ + 1));
}

void GameController::OnDestroy() {
    // A balance change after the battle scene is gone must not reach this controller.
    if (ProfileManager::instance()) ProfileManager::instance()->CoinsUpdate.Unsubscribe(this);
}

int GameController::LevelToPlay(const BattleContent& content) {
    int stored = ProtectedPrefs::HasKey(SaveKeys::kLevel) ? ProtectedPrefs::GetInt(SaveKeys::kLevel, 0) : 0;
    const int count = static_cast<int>(content.levels.size());
    if (stored >= 0 && stored < count) return stored;
    return std::min(kLevelAfterLast, count - 1);
}

int GameController::StoredLevel() const {
    const int level = LevelToPlay(*scene_.content);
    int stored = ProtectedPrefs::HasKey(SaveKeys::kLevel) ? ProtectedPrefs::GetInt(SaveKeys::kLevel, 0) : 0;
    // A damaged store: play the first repeating level rather than index past the list.
    if (stored != level)
        Debug::Log("stored level " + std::to_string(stored) + " is not in the level list; playing level " +
                   std::to_string(level + 1));
    return level;
}

// The scene builds the map of the level it expects; should the stored level have changed while it
// loaded, the map needed is built here.
void GameController::EnsureArenaOf(int index) {
    const BattleContent& content = *scene_.content;
    const size_t arena = static_cast<size_t>(content.ArenaIndex(content.levels[static_cast<size_t>(index)].arena));
    scene_.arenas.resize(content.arenas.size());
    if (!scene_.arenas[arena].map) scene_.arenas[arena] = BuildArena(content.arenas[arena], this);
}

// The content holds every level once; only the one being played takes the shape of a Level.
GameController::Level GameController::DeriveLevel(int index) const {
    const BattleContent& content = *scene_.content;
    const LevelDef& def = content.levels[static_cast<size_t>(index)];
    const int arenaIndex = content.ArenaIndex(def.arena);
    const ArenaDef& arenaDef = content.arenas[static_cast<size_t>(arenaIndex)];
    const ArenaObjects& arena = scene_.arenas[static_cast<size_t>(arenaIndex)];
    Level level;
    level.map = arena.map;
    level.buildArea = arena.buildArea;
    level.playerSpawnPoint = arena.playerSpawn;
    level.gridOffset = arenaDef.gridOffset;
    level.cameraOffset = arenaDef.cameraOffset;
    level.spawnPoints = arena.spawnPoints;
    level.timeBetwenWaves = def.timeBetwenWaves;
    for (const std::string& kind : def.obstracles) level.obstracles.push_back({content.FindBlock(kind)->icon, Template{kind}});
    for (const WaveDef& w : def.waves) level.waves.push_back({w.name, Template{w.enemy}, w.count, w.rate, Template{w.boss}});
    return level;
}

void GameController::StartBuilder() {
    if (!playerReset.Empty()) playerReset.Invoke(current_.playerSpawnPoint);
    if (scene_.joystick) scene_.joystick->CanControll(false);
    ShowMapOf(current_);
    current_.buildArea->gameObject()->SetActive(true);
    // The arena's own solids, rasterised now: START then adds only the blocks painted on it.
    if (auto* surface = current_.buildArea->gameObject()->GetComponent<NavMeshSurface>()) surface->PrepareNavMesh();
    build_.Deal(current_.obstracles, scene_.slotPanel, this, [this](int id) { Building(id); });
    gameState_ = GameState::CREATING;
    SetState(0);
}

// Only the played level's map is shown; levels sharing an arena share its map.
void GameController::ShowMapOf(const Level& level) {
    for (const ArenaObjects& arena : scene_.arenas)
        if (arena.map) arena.map->SetActive(arena.map == level.map);
}

void GameController::Building(int id) {
    build_.Choose(id);
    if (currentLevel_ == 0) SetTutorial(3);
}

void GameController::ChangeState() { build_.ToggleMode(); }

void GameController::BuildInput() {
    if (!Input::PointerHeld() || EventSystem::IsPointerOverUI() || !scene_.mainCamera) return;
    Painted(build_.Paint(current_.obstracles, {current_.buildArea, current_.gridOffset, this}, *scene_.mainCamera,
                         scene_.buildLayer));
}

void GameController::Painted(bool placed) {
    if (placed && currentLevel_ == 0) SetTutorial(4);
}

// From well above the tallest block, so a block on the cell is hit before the ground under it.
void GameController::PaintCell(Vector3 cellCentre) {
    if (gameState_ != GameState::CREATING) return;
    constexpr float kAbove = 50.0f;
    const Ray down{cellCentre + Vector3(0, kAbove, 0), Vector3(0, -1, 0)};
    Painted(build_.Paint(current_.obstracles, {current_.buildArea, current_.gridOffset, this}, down, scene_.buildLayer));
}

void GameController::NextSlot() {
    const std::vector<int>& kinds = build_.slotKinds();
    if (gameState_ != GameState::CREATING || kinds.empty()) return;
    auto it = std::find(kinds.begin(), kinds.end(), build_.currentObstracle());
    size_t next = it == kinds.end() ? 0 : static_cast<size_t>(it - kinds.begin() + 1) % kinds.size();
    Building(kinds[next]);
}

void GameController::BakeNavMesh() {
    if (auto* surface = current_.buildArea->gameObject()->GetComponent<NavMeshSurface>()) surface->BuildNavMesh();
    waveCountdown_ = current_.timeBetwenWaves;
}

// ---- The fight

void GameController::StartLevel() {
    SetState(1);
    gameState_ = GameState::COUNTING;
    if (scene_.joystick) scene_.joystick->CanControll(true);
    coinsAbserb_ = 0;
    balanceAtStart_ = ProfileManager::instance()->CoinsCount();
    for (const Wave& w : current_.waves) currentEnemyCount_ += w.count;
    maxEnemyCount_ = currentEnemyCount_;
    if (scene_.levelProgress) scene_.levelProgress->fillAmount = 0;
    BakeNavMesh();
    if (scene_.levelInfo) scene_.levelInfo->text = std::to_string(currentLevel_ + 1);
    if (scene_.nextInfo) scene_.nextInfo->text = std::to_string(currentLevel_ + 2);
    if (currentLevel_ == 0) {
        SetTutorial(1);
        StartRoutine(TutorialEnd());
    }
    Analytics::ProgressionEvent(ProgressionStatus::Start, "level " + std::to_string(currentLevel_ + 1));
    CoinsText(ProfileManager::instance()->CoinsCount());
}

void GameController::Update() {
    if (gameState_ == GameState::GAMEOVER) return;
    if (gameState_ == GameState::WAITING) {
        if (EnemyIsAlive()) return;
        WaveCompleted();
    }
    if (gameState_ == GameState::CREATING) BuildInput();
    if (gameState_ == GameState::WIN) CollectTap();
    if (gameState_ == GameState::SPAWNING || gameState_ == GameState::COUNTING) {
        if (waveCountdown_ > 0)
            waveCountdown_ -= Time::deltaTime();
        else if (gameState_ != GameState::SPAWNING)
            StartRoutine(SpawnWave(current_.waves[static_cast<size_t>(nextWave_)]));
    }
    if (Input::BackKeyHeld()) SceneManager::LoadScene(0);
}

Routine GameController::SpawnWave(Wave wave) {
    gameState_ = GameState::SPAWNING;
    for (int i = 0; i < wave.count; ++i) {
        SpawnEnemy(wave.enemy);
        co_await WaitForSeconds{wave.rate};
    }
    if (wave.boss) SpawnEnemy(wave.boss);
    if (gameState_ != GameState::GAMEOVER) gameState_ = GameState::WAITING;
}

void GameController::SpawnEnemy(const Template& enemy) {
    if (gameState_ == GameState::GAMEOVER) return;
    const auto& points = current_.spawnPoints;
    Transform* point = points[static_cast<size_t>(Random::Range(0, static_cast<int>(points.size())))];
    GameObject* spawned = Instantiate(enemy, SpawnPosition(*point, spawnedCount_++), point->rotation());
    if (!spawned) return;
    if (auto* e = spawned->GetComponent<Enemy>()) e->Controller(this);
    enemys_.emplace_back(spawned->transform());
}

bool GameController::EnemyIsAlive() {
    serchCountdown_ -= Time::deltaTime();
    if (serchCountdown_ > 0) return true;
    serchCountdown_ = 1;
    return !enemys_.empty();
}

void GameController::WaveCompleted() {
    gameState_ = GameState::COUNTING;
    nextWave_ += 1;
    waveCountdown_ = current_.timeBetwenWaves;
    if (nextWave_ > static_cast<int>(current_.waves.size()) - 1) CompleteLevel();
}

void GameController::EnemyKilled(Transform* t) {
    auto it = std::find_if(enemys_.begin(), enemys_.end(), [t](const Ref<Transform>& e) { return e.Get() == t; });
    if (it != enemys_.end()) enemys_.erase(it);
    currentEnemyCount_ -= 1;
    if (scene_.levelProgress && maxEnemyCount_ > 0)
        scene_.levelProgress->fillAmount =
            1.0f / static_cast<float>(maxEnemyCount_) * static_cast<float>(maxEnemyCount_ - currentEnemyCount_);
}

void GameController::CoinsText(int count) {
    if (Text* label = scene_.coinsValue.Get()) label->text = std::to_string(count);
    WonCoinsText(count);
}

// Every coin of this battle raised the balance: pickups, taps on the won screen, the rewarded payout.
void GameController::WonCoinsText(int balance) {
    if (scene_.wonCoins && gameState_ == GameState::WIN)
        scene_.wonCoins->text = FillText(scene_.wonCoinsText, "{coins}", std::to_string(balance - balanceAtStart_));
}

Vector3 GameController::CameraOffset() const { return current_.cameraOffset; }

// ---- Outcome and leaving the battle

void GameController::CompleteLevel() {
    gameState_ = GameState::WIN;
    nextWave_ = 0;
    if (!playerWin.Empty()) playerWin.Invoke();
    if (scene_.joystick) scene_.joystick->CanControll(false);
    SetState(2);
    WonCoinsText(ProfileManager::instance()->CoinsCount());
    if (currentLevel_ == kGiftLevel) {
        Wait(0.5f, [this] { Show(scene_.giftGo); });
        GameSetup::instance()->UnlockGift();
    }
    const int lastIndex = static_cast<int>(scene_.content->levels.size()) - 1;
    currentLevel_ = currentLevel_ < lastIndex ? currentLevel_ + 1 : kLevelAfterLast;
    ProtectedPrefs::SetInt(SaveKeys::kLevel, currentLevel_);
    ProtectedPrefs::Save();  // the level's progress into the main file: a damaged journal cannot lose it
    Analytics::ProgressionEvent(ProgressionStatus::Complete, "level " + std::to_string(currentLevel_),
                                ProfileManager::instance()->CoinsCount());
    Wait(1, [this] { Show(scene_.nextGo, scene_.nextBtn); });
}

// Nothing is stored: the level index stays that of the lost level, so a retry plays it again.
void GameController::GameOver() {
    gameState_ = GameState::GAMEOVER;
    SetState(3);
    ProtectedPrefs::Save();  // the coins of the fight into the main file
    Analytics::ProgressionEvent(ProgressionStatus::Fail, "level " + std::to_string(currentLevel_ + 1),
                                ProfileManager::instance()->CoinsCount());
    Wait(1, [this] { Show(scene_.retryGo, scene_.retryBtn); });
}

void GameController::Show(GameObject* panel, Button* button) {
    if (panel) panel->SetActive(true);
    if (button) button->SetInteractable(true);
}

// Only the press collects, and only what lies under it: holding the pointer over coins takes one.
void GameController::CollectTap() {
    if (!Input::PointerDown() || !scene_.mainCamera) return;
    RaycastHit hit;
    if (!Physics::Raycast(scene_.mainCamera->ScreenPointToRay(Input::PointerPosition()), hit, Physics::Infinity,
                          scene_.buildLayer))
        return;
    GameObject* picked = hit.collider->gameObject();
    if (picked->CompareTag("Coin")) {
        // The balance only: a tapped coin is not paid again by the rewarded video.
        ProfileManager::instance()->AddCoins(1);
        AudiosManager::instance()->PlayingSound("Pickup");
        Destroy(picked);
    } else if (picked->CompareTag("Heal")) {
        AudiosManager::instance()->PlayingSound("Heal");
        Destroy(picked);
    }
}

// The payout holds the controller weakly: a reward that arrives once this battle is gone pays nothing.
void GameController::RequestReward() {
    Ref<GameController> self(this);
    MediationManager::instance()->ShowRewarded([self] {
        if (GameController* gc = self.Get()) gc->PayReward();
    });
}

void GameController::PayReward() {
    ProfileManager::instance()->AddCoins(coinsAbserb_);
    coinsAbserb_ = 0;
    rewardPaid.Invoke();
}

void GameController::MainMenu() { SceneManager::LoadScene(0); }
void GameController::NextLevel() { SceneReload(); }
void GameController::RestartLevel() { SceneReload(); }
void GameController::SceneReload() { SceneManager::LoadScene(SceneManager::ActiveSceneIndex()); }

void GameController::Wait(float seconds, std::function<void()> action) {
    StartRoutine(_wait(seconds, std::move(action)));
}

Routine GameController::_wait(float time, std::function<void()> callback) {
    co_await WaitForSeconds{time};
    callback();
}

Routine GameController::TutorialEnd() {
    co_await WaitForSeconds{3};
    SetTutorial(0);
}

void GameController::SetState(float value) {
    if (scene_.gameViewAnimator) scene_.gameViewAnimator->SetFloat("State", value);
}

void GameController::SetTutorial(float value) {
    if (scene_.tutorialAnimator) scene_.tutorialAnimator->SetFloat("Tutorial", value);
}
