// SPDX-License-Identifier: MIT
#pragma once
// The kind of an arrow: what the archer will release next and what an arrow in flight is.

enum class BowType { Normal = 0, Ice = 1, Fire = 2 };
