/*
 * Removes its own game object once `lifetime` has passed, counted from Start.
 */
#include "game/enemies/Lifetime.h"

void Lifetime::Start() { Destroy(gameObject(), lifetime); }
