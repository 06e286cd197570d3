// SPDX-License-Identifier: MIT
#include "game/content/ArrowContent.h"

#include "platform/data.h"

// Builds the arrow's record from arrow.json, holding force to 1..200 and lifetime to 0.1..30.
ArrowDef LoadArrow() {
    DataNode n = Content::Load("arrow.json")["arrow"];
    ArrowDef a;
    a.force = n.FloatIn("force", 1, 200);
    a.lifetime = n.FloatIn("lifetime", 0.1f, 30);
    return a;
}
