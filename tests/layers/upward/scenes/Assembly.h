// SPDX-License-Identifier: MIT
// The assembly reading content below it: allowed.
#pragma once
#include "game/content/Reader.h"
