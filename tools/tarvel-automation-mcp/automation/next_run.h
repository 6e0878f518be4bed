#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/result.h"
#include "platform/time_zone.h"

namespace tarvel::automation {

/// How far a zone's wall clock is ahead of UTC at an instant.
using TimeZone = std::chrono::seconds (*)(std::chrono::sys_seconds);

struct ZonedTime {
    std::int64_t unix_ms;
    TimeZone zone = local_utc_offset;

    /// As "2026-03-11 09:00", on the zone's wall clock.
    std::string text() const;
};

/// When the rule next fires, in Unix milliseconds: on a whole minute, and always later than `from`.
/// The rule's hours, minutes and days are those of `from`'s zone.
Result<std::int64_t> NextRunAt(std::string_view rruleStr, const ZonedTime& from);

}  // namespace tarvel::automation
