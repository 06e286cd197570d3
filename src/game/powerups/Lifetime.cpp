#include "game/powerups/Lifetime.h"

void Lifetime::Start() { Destroy(gameObject(), lifetime); }
