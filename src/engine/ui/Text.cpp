// SPDX-License-Identifier: MIT
#include "platform/ui.h"

Text::Text() = default;
Text::~Text() = default;
