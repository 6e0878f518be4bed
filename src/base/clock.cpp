#include "base/clock.h"

#include <algorithm>

#include <fmt/core.h>

namespace tarvel {

std::int64_t unix_millis(WallTime time) {
    return std::chrono::floor<Duration>(time).time_since_epoch().count();
}

std::string utc_timestamp_text(WallTime time) {
    // Times count from 1970, and a clock set earlier reads as that start rather than as a year no log can hold.
    time = std::max(time, WallTime());
    const auto midnight = std::chrono::floor<std::chrono::days>(time);
    const std::chrono::year_month_day date(midnight);
    const std::chrono::hh_mm_ss clock(std::chrono::floor<std::chrono::seconds>(time - midnight));
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}Z", static_cast<int>(date.year()),
                       static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()), clock.hours().count(),
                       clock.minutes().count(), clock.seconds().count());
}

Duration Stopwatch::elapsed() const {
    return std::chrono::floor<Duration>(std::chrono::steady_clock::now() - start_);
}

std::uint64_t Stopwatch::elapsed_millis() const {
    return static_cast<std::uint64_t>(elapsed().count());
}

Duration Stopwatch::remaining(Duration limit) const {
    return std::max(limit - elapsed(), Duration::zero());
}

}  // namespace tarvel
