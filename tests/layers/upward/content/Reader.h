// SPDX-License-Identifier: MIT
// A reader that reaches up into the assembly: the folder-order scan must name it.
#pragma once
#include "game/profile/Keys.h"
#include "game/scenes/Assembly.h"
