// SPDX-License-Identifier: MIT
#pragma once
// Registers the game's scenes (0 = the menu, 1 = "main") and every template, from the content data.
// Throws DataError when a content file is malformed.

void RegisterGameContent();
