#pragma once
// A zombie. For now it only knows its battle controller; walking, fighting and dying come later.

#include "platform/scene.h"

class GameController;

class Enemy : public Component {
public:
    bool isBoss = false;
    float walkspeed = 3.5f;
    float runspeed = 5;
    float health = 100;
    float damage = 10;
    GameController* gameController = nullptr;

    void Controller(GameController* gc) { gameController = gc; }
};
