#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace tarvel::automation {

/// A schedule, in the part of iCalendar's recurrence rules that we can compute.
struct rrule {
    std::string freq;  ///< In upper case, and not yet checked.
    /// At least 1, and small enough to count with as hours or minutes, whichever `freq` makes it.
    std::int64_t interval = 1;
    std::vector<std::int64_t> byHour;
    std::vector<std::int64_t> byMinute;
    std::vector<std::int64_t> byDay;  ///< Sunday is 0.
};

/// Reads a text such as "FREQ=DAILY;BYHOUR=9;BYMINUTE=0", in any case. The first fault is the error.
Result<rrule> parseRRule(std::string_view text);

}  // namespace tarvel::automation
