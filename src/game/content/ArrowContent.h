// SPDX-License-Identifier: MIT
#pragma once
// The archer's arrow (data/arrow.json): flight speed and how long an arrow that touches nothing flies.

struct ArrowDef {
    float force = 30;    // units per second
    float lifetime = 2;  // seconds
};

/// Reads and checks arrow.json; throws DataError naming file, field and fault.
ArrowDef LoadArrow();
