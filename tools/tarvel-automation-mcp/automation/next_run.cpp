#include "automation/next_run.h"

#include <algorithm>
#include <optional>

#include "automation/quoting.h"
#include "automation/rrule.h"

// Everything here counts in elapsed time and only reads the wall clock, never the other way round. So an hour that
// daylight saving repeats cannot send a result into the past.

namespace tarvel::automation {
namespace {

using namespace std::chrono;
using Minute = sys_time<minutes>;

struct WallClock {
    sys_days day;
    std::int64_t hour;
    std::int64_t minute;
};

Minute minute_of(const ZonedTime& time) {
    return floor<minutes>(sys_time<milliseconds>(milliseconds(time.unix_ms)));
}

WallClock wall_clock(Minute instant, TimeZone zone) {
    const auto shifted = instant + zone(instant);
    const hh_mm_ss time_of_day(shifted - floor<days>(shifted));
    return {floor<days>(shifted), time_of_day.hours().count(), time_of_day.minutes().count()};
}

bool intInList(std::int64_t value, const std::vector<std::int64_t>& list) {
    return std::ranges::find(list, value) != list.end();
}

bool fires_at(const rrule& rule, const WallClock& clock) {
    const auto listed_or_zero = [](std::int64_t value, const auto& list) {
        return list.empty() ? value == 0 : intInList(value, list);
    };
    return listed_or_zero(clock.hour, rule.byHour) && listed_or_zero(clock.minute, rule.byMinute) &&
           (rule.freq == "DAILY" || intInList(weekday(clock.day).c_encoding(), rule.byDay));
}

std::optional<Minute> scan_days(const rrule& rule, Minute from, TimeZone zone) {
    if (rule.freq == "WEEKLY" && rule.byDay.empty()) return std::nullopt;
    for (Minute candidate = from + 1min; candidate < from + days(366); candidate += 1min) {
        if (fires_at(rule, wall_clock(candidate, zone))) return candidate;
    }
    return std::nullopt;
}

/// The instant that the zone's clock shows as `local`. A time that a change repeats or skips gets one of the two
/// offsets.
Minute instant_of(Minute local, TimeZone zone) {
    return floor<minutes>(local - zone(local - zone(local)));
}

/// The minute is rebuilt on the wall clock, not moved by elapsed time: across a change of half an hour, moving it would
/// land on the wrong minute.
Minute step_hours(const rrule& rule, Minute from, TimeZone zone) {
    const Minute stepped = from + hours(rule.interval);
    if (rule.byMinute.empty()) return stepped;
    const WallClock clock = wall_clock(stepped, zone);
    const Minute local = clock.day + hours(clock.hour) + minutes(rule.byMinute.front());
    const Minute candidate = instant_of(local, zone);
    return candidate > from ? candidate : candidate + hours(rule.interval);
}

Result<Minute> next_minute(std::string_view text, Minute from, TimeZone zone) {
    const rrule rule = TRY(parseRRule(text));
    if (rule.freq == "MINUTELY") return from + minutes(rule.interval);
    if (rule.freq == "HOURLY") return step_hours(rule, from, zone);
    if (rule.freq != "DAILY" && rule.freq != "WEEKLY") {
        return fail("unsupported FREQ {} (supported: DAILY, WEEKLY, HOURLY, MINUTELY)", in_quotes(rule.freq));
    }
    if (rule.interval != 1) {
        return fail("{} with INTERVAL>1 needs an anchor (DTSTART); not supported in this slice", rule.freq);
    }
    if (const auto found = scan_days(rule, from, zone)) return *found;
    return fail("no {} occurrence within 1 year for {}", rule.freq, in_quotes(text));
}

}  // namespace

std::string ZonedTime::text() const {
    const WallClock clock = wall_clock(minute_of(*this), zone);
    const year_month_day date(clock.day);
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}", static_cast<int>(date.year()),
                       static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()), clock.hour,
                       clock.minute);
}

Result<std::int64_t> NextRunAt(std::string_view rruleStr, const ZonedTime& from) {
    const Minute next = TRY(next_minute(rruleStr, minute_of(from), from.zone));
    return milliseconds(next.time_since_epoch()).count();
}

}  // namespace tarvel::automation
