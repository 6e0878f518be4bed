#include "platform/time_zone.h"

#include <windows.h>

#include <bit>
#include <cstdint>

namespace tarvel {
namespace {

/// What a `FILETIME` counts, from the year 1601 on.
using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
constexpr std::chrono::sys_days kFirstDay{std::chrono::year(1601) / 1 / 1};
constexpr std::chrono::sys_days kLastDay{std::chrono::year(9999) / 12 / 31};

}  // namespace

// The C runtime knows only the United States' rules for daylight saving, so this asks Windows itself.
std::chrono::seconds local_utc_offset(std::chrono::sys_seconds instant) {
    if (instant < kFirstDay || instant > kLastDay) return {};
    const Ticks utc_ticks = instant - kFirstDay;
    const auto utc_time = std::bit_cast<FILETIME>(utc_ticks.count());
    SYSTEMTIME utc{};
    SYSTEMTIME local{};
    FILETIME local_time{};
    if (!FileTimeToSystemTime(&utc_time, &utc) || !SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local) ||
        !SystemTimeToFileTime(&local, &local_time)) {
        return {};
    }
    return std::chrono::floor<std::chrono::seconds>(Ticks(std::bit_cast<std::int64_t>(local_time)) - utc_ticks);
}

}  // namespace tarvel
