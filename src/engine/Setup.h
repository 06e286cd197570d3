// SPDX-License-Identifier: MIT
#pragma once
// Puts the facilities' systems into a new engine, in the order their stages run.

#include <string>

namespace engine {

class Engine;

/// Headless engines get no window, GL or audio device; everything else is the same.
void InstallSystems(Engine& engine);

/// With a window still opening, paints what the first frame shows and needs no GL (the progress
/// map's pictures), so that frame comes sooner.
void PrepareFirstFrame(Engine& engine);

/// Shows the scheduled notifications whose time has come, now, and forgets them; how many were shown.
int DeliverDueNotifications(Engine& engine);

/// Ends the run's saving: the one line to tell the player when changes could not be saved (they are
/// kept beside the store for the next start where possible), or empty.
std::string FinishSaving(Engine& engine);

/// Writes the last drawn frame as a PNG. False, with one log line, when nothing was drawn.
bool WriteScreenshot(Engine& engine, const std::string& file);

}  // namespace engine
