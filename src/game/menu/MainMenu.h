// SPDX-License-Identifier: MIT
#pragma once
// The menu scene's controller: the coin balance, the mute switches, the progress map, the archer
// model in the selected outfit, the play button's load of the battle, and the screens switched by
// the integer "Menu" of menuAnimator (kMainScreen, kRewardScreen, kStoreScreen).
//
// One class, three sources: MainMenu.cpp the shell and the map, MainMenuStore.cpp the store,
// MainMenuDailyReward.cpp the daily reward and its reminder.

#include <functional>
#include <string>
#include <vector>

#include "game/content/MenuContent.h"
#include "platform/callbacks.h"
#include "platform/clock.h"
#include "platform/math.h"
#include "platform/scene.h"

class Animation;
class Animator;
class Button;
class Image;
class Text;

class MainMenu : public Component {
public:
    /// One area of the progress map: eight levels of the campaign.
    struct Map {
        std::string mapSprite;
        Color mapColor{1.0f};
    };
    /// One outfit of the store; `cloth` are its pieces on the menu's archer model.
    struct Skin {
        int price = 0;
        std::vector<GameObject*> cloth;
    };
    /// One upgrade row of the store.
    struct PowerupItem {
        Text* cost = nullptr;
        Image* progress = nullptr;
        Button* upgrade = nullptr;
        int currentCost = 0;
    };
    enum class Day { DAY1 = 1, DAY2 = 2, DAY3 = 3, DAY4 = 4, DAY5 = 5 };
    /// What the reward panel tells the player about today's reward.
    enum class RewardNews {
        Checking,   // the world-time service has not answered yet
        Offline,    // it gave no usable date: nothing can be taken on this visit
        Ready,      // a day can be taken now
        Restarted,  // a day can be taken, and a missed day started the ladder again at day 1
        Taken,      // today's reward was already taken: the next one comes tomorrow
        Claimed,    // today's reward has just been taken: the next one comes tomorrow
    };
    /// One day of the daily reward's ladder.
    struct DaySetting {
        Day day = Day::DAY1;
        Button* checker = nullptr;
        Text* rewardInfo = nullptr;
        int rewardCount = 0;
        Button* takeReward = nullptr;
        Text* dayInfo = nullptr;
    };

    static constexpr int kMainScreen = 0;
    static constexpr int kRewardScreen = 1;
    static constexpr int kStoreScreen = 2;
    /// Levels per map area; `maps` needs at least kMapAreas entries.
    static constexpr int kLevelsPerArea = 8;
    static constexpr int kMapAreas = MenuContent::kMapAreas;
    /// Upgrade rows of the store: ice arrows, fire arrows, bomb, healing, explosive mine, freeze mine.
    static constexpr int kUpgradeRows = MenuContent::kUpgradeRows;
    /// Days of the daily reward's ladder, DAY1 to DAY5.
    static constexpr int kRewardDays = MenuContent::kRewardDays;

    // Scene data.
    Animator* menuAnimator = nullptr;
    GameObject* mute = nullptr;    // shown while sound is on; pressing it mutes
    GameObject* unmute = nullptr;  // shown while muted
    Text* coinsCount = nullptr;
    Animation* animation = nullptr;  // plays the sky clip "Sky"
    Image* progress = nullptr;       // the battle's loading bar
    Image* levelProgress = nullptr;  // progress within the current map area
    Image* map1 = nullptr;           // the current map area
    Image* map2 = nullptr;           // the next map area
    std::vector<Map> maps;
    Text* playLevel = nullptr;       // the play button's label, naming the level it plays
    std::string playLevelText = "PLAY {level}";  // "{level}": the level's number, from 1

    // Store (MainMenuStore.cpp).
    std::vector<PowerupItem> powerups;
    Color haveCoin{1.0f};
    Color lessCoin{1.0f};

    // Daily reward (MainMenuDailyReward.cpp).
    DateTime lastGiftDateTime;  // the minimum date until a stored one is read
    int dayCount = 0;
    std::vector<DaySetting> giftDays;
    bool gifted = false;
    DateTime today = Clock::Now();  // the world-time service's answer replaces it
    /// Each change of what the reward panel should say, as it happens.
    CallbackList<RewardNews> rewardNews;

    int currentLevel = 0;

    // Daily reward's reminder.
    std::string giftTitle = "Zombies are coming!";
    std::string giftDescription = "We need your help archer warrior! Take your daily reward!";

    // Store's outfit browsing; currentCharacter is also the outfit the model wears.
    int currentPrice = 0;
    int currentCharacter = 0;
    std::vector<Skin> skins;
    Button* buyBtn = nullptr;
    GameObject* rightArr = nullptr;
    GameObject* leftArr = nullptr;

    // ---- Shell (MainMenu.cpp)
    /// Subscriber of the profile's CoinsUpdate: shows the balance.
    void CoinUpdate(int count);
    /// Draws the progress map from currentLevel; a level outside 0..55 leaves it as it is.
    void SetProgress();
    /// Names the level to play on the play button; a level outside 0..55 leaves it as it is.
    void ShowLevel();
    /// Dresses the model in outfit currentCharacter: its pieces on, every other outfit's off.
    void InstantiatePlayer();
    /// The play button: loads the battle while the loading bar fills.
    void Play();
    /// The mute switches: sets the profile's flag and stores it.
    void Mute(bool mute);
    /// Calls `action` once, `seconds` of game time from now (never within this call).
    void Wait(float seconds, std::function<void()> action);
    Routine _wait(float seconds, std::function<void()> action);
    /// Sets the screen parameter "Menu".
    void ShowScreen(int screen);

    // ---- Daily reward (MainMenuDailyReward.cpp)
    /// Asks the world-time service for the time; `action` learns whether a usable time arrived
    /// (then in `today`). The answer comes in a later frame: no frame waits for it.
    Routine CheckInternetConnection(std::function<void(bool)> action);
    /// Fills the ladder's rows from dayCount and opens the reward panel 0.2 s later.
    void CheckGift();
    /// The take buttons: pays the day's reward once, stores it and schedules the reminder. Nothing
    /// before the service has told the date, nothing a second time.
    void Claim();
    void CreateNotificationChannel();
    /// Schedules the reminder, 22 hours from the device's current local time.
    void ShowNotification();

    // ---- Store (MainMenuStore.cpp)
    /// Opens (true) or closes (false) the store; closing dresses the model in the selected outfit.
    void ShowStore(bool state);
    /// Refreshes the upgrade rows: price or "FULL", its colour, the button and the fill.
    void PowerupInfo();
    /// Buys the next upgrade of row `id` (0 to 5) when the balance covers it.
    void PowerUpgrade(int id);
    /// Whether row `id` (0 to 5) is upgraded all the way.
    bool IsFull(int id) const;
    /// The next and the previous outfit on the model.
    void RightArr();
    void LeftArr();
    /// Refreshes `textPrice`, the buy button and the arrows for the outfit on show.
    void PriceUpdate(Text* textPrice);
    /// Whether outfit `id` is owned.
    bool IsBuyed(int id);
    /// Selects the outfit on show, buying it first when it is not owned.
    void Buy();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ReadMuteState();
    Routine LoadAsyncScene();

    // ---- Daily reward (MainMenuDailyReward.cpp)
    /// Creation: the day count from the store.
    void ReadRewardState();
    /// The check's answer: the date of the last reward from the store, read in the device's culture.
    void ReadRewardDate();
    /// Before the first frame: the world-time check that decides whether a reward is offered.
    void StartRewardCheck();
    /// The check's answer: opens the ladder on the day that can be taken, if any.
    void TimeChecked(bool isConnected);
    void Tell(RewardNews news) { rewardNews.Invoke(news); }
    bool timeKnown_ = false;  // today is the service's date
};
