// SPDX-License-Identifier: MIT
#pragma once
// The device culture's own date forms: ICU on the desktop, the browser's Intl on the web. The
// culture-independent ISO form and the choice between the two live in DateTexts.

#include <optional>
#include <string_view>

#include "platform/clock.h"

namespace engine {

/// A date, or date and time, in one of the culture's own forms (its long date among them); empty
/// when the text is none of them or has anything left over.
std::optional<DateTime> ParseInCulture(std::string_view text);

}  // namespace engine
