// SPDX-License-Identifier: MIT
#include "game/profile/GameServices.h"

#include "platform/scene.h"

// Returns a reference, so a service registered through it is seen by later callers.
GameServices& Services() { return Application::RunState<GameServices>(); }
