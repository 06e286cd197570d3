// SPDX-License-Identifier: MIT
// A folder the order does not place.
#pragma once
