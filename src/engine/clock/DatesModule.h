// SPDX-License-Identifier: MIT
#pragma once
// The culture's date forms come from ICU, whose libraries hold about a megabyte of pages once
// loaded, and no start needs a date in them. They are built into a module of their own
// (libarrowguard-dates.so) that is opened when such a date is first written or read. Only plain
// C types cross between the two.

#include <cstddef>

namespace engine {

struct DatesModule {
    /// The long date of `unixMs` (milliseconds from 1970, read on a UTC clock face) in `culture`
    /// ("de_DE"), as UTF-8 into `out`, at most `capacity` bytes and no terminator. Returns the
    /// text's whole length (larger than `capacity` when it did not fit); 0 when the culture has no
    /// date forms.
    std::size_t (*longDate)(const char* culture, double unixMs, char* out, std::size_t capacity);
    /// Reads `text` (UTF-8, `length` bytes) in the first of the culture's date forms, strictest
    /// first, that takes all of it to a moment within [earliest, latest] (as `unixMs`). False when
    /// none does.
    bool (*parse)(const char* culture, const char* text, std::size_t length, double earliest, double latest,
                  double* unixMs);
};

/// The module, opened on the first call and kept to the end of the process; null when it cannot
/// be opened, which the first call logs in one line.
const DatesModule* Dates();

}  // namespace engine

/// The module's one entry point.
extern "C" const engine::DatesModule* arrowguard_dates_module();
