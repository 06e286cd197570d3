// SPDX-License-Identifier: MIT
#pragma once
// The playtesting bot: a player inside the game that uses only the pointer and the back key, as a
// person does. Once a frame, before the frame's input is read, it looks at what a player sees (the
// buttons on screen, the arena, the archer, the zombies, the drops, the power-up bar) and says where
// the pointer is held. It never reads the random generator or any state the screen does not show.
//
// Its plan: in the build phase, walls across the arena with gaps at alternate ends, so the zombies
// walk a long zigzag; START; in the fight, steer away from the nearest zombies and the walls, pick up
// drops when nothing is close, press ready power-ups; RETRY after a defeat. Playing battles only, it
// presses PLAY on the menu and NEXT after a win. Playing a campaign, it watches the DOUBLE COINS
// advertisement after a win and goes back to the menu, where it takes the daily reward and shops
// (MenuVisit) before PLAY.

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/bot/MenuVisit.h"
#include "platform/math.h"
#include "platform/scene.h"

class Camera;
class Enemy;
class GameController;
class MainMenu;
class PlayerController;
struct ArenaDef;

class Autoplayer {
public:
    /// `campaign`: between levels, the menu and its store; otherwise battle after battle.
    explicit Autoplayer(bool campaign = false) : campaign_(campaign) {}

    struct Input {
        std::optional<Vector2> pointer;  // screen pixels, origin bottom-left; empty: released
        bool back = false;
    };

    /// This frame's input.
    Input Decide();

private:
    struct Planned {
        std::optional<Vector2> pointer;
        int frames = 1;
        bool back = false;
    };

    void OnMenu();
    void OnBattle(GameController& gc);
    void OnWon();
    void PlanBuild(GameController& gc, const Camera& camera);
    static float FirstRowOffset(const ArenaDef& arena, float spawnZ, float playerZ, float toward);
    GameController* BattleOnScreen();
    void Fight(GameController& gc);
    bool UsePowerups(GameController& gc, const PlayerController& player, Vector3 archer,
                     const std::vector<Vector3>& zombies);
    void Steer(Vector3 direction);
    Vector3 SteeringDirection(GameController& gc, Vector3 archer, const std::vector<Vector3>& zombies) const;
    static Vector3 KeepOnField(const ArenaDef& arena, Vector3 archer, Vector3 push);
    Vector3 DropPull(Vector3 archer, Vector3 otherwise) const;
    static Vector3 HomePull(const GameController& gc, Vector3 archer);

    /// Press and release over `name` when it shows as an active, interactable button.
    bool ClickButton(const std::string& name);
    /// The same as the free ShownButton for a power-up button of the battle, kept between frames.
    Button* ShownPowerup(GameController& gc, const std::string& name);
    std::vector<Vector3> LivingZombies(const GameController& gc);
    void Click(Vector2 at);
    void ReleaseJoystick();

    const bool campaign_;
    std::deque<Planned> plan_;
    std::optional<Vector2> held_;     // where the joystick's finger is now
    std::optional<Vector2> anchor_;   // where the joystick's finger went down
    Ref<GameController> seenController_;  // the battle scene being played
    int sceneSeen_ = -1;
    int battleFrames_ = 0;                // frames seen of it
    bool built_ = false;                  // its walls are planned
    int waitFrames_ = 0;                  // frames to leave alone (a scene coming in)
    bool moving_ = false;                 // the archer is being steered
    int winFrame_ = -1;                   // the frame of it that showed the win
    bool adAsked_ = false;                // DOUBLE COINS pressed in this battle
    Ref<GameController> battle_;          // the battle scene's controller, once looked up
    Ref<PlayerController> archer_;        // its archer
    std::optional<std::vector<Vector3>> blocks_;  // where its blocks stand, once the fight is on
    std::vector<Ref<Transform>> drops_;   // its coins and health pickups
    std::vector<const Transform*> zombiesSeen_;  // zombies listed when the drops were last looked up
    std::vector<Ref<Enemy>> enemies_;     // the Enemy of each zombie listed, as last found
    std::map<std::string, Ref<Button>, std::less<>> powerupButtons_;  // the bar's, by name
    Ref<MainMenu> seenMenu_;              // the menu scene being visited
    bot::MenuVisit visit_;
    bool rewardTaken_ = false;            // a daily reward was taken in this run
};
