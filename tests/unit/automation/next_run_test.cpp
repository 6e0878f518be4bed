#include "automation/next_run.h"

#include <gtest/gtest.h>

#include <map>

#include "base/clock.h"
#include "platform/environment.h"

namespace tarvel::automation {
namespace {

using namespace std::chrono;

seconds shanghai(sys_seconds) {
    return 8h;
}

seconds kolkata(sys_seconds) {
    return 5h + 30min;
}

/// In 2026 the clock skips 02:00 to 03:00 on 8 March, and repeats 01:00 to 02:00 on 1 November.
seconds new_york(sys_seconds instant) {
    return instant >= sys_days(2026y / 3 / 8) + 7h && instant < sys_days(2026y / 11 / 1) + 6h ? -4h : -5h;
}

/// In 2026 the clock goes back half an hour at 02:00 on 5 April, repeating 01:30 to 02:00.
seconds lord_howe(sys_seconds instant) {
    return instant >= sys_days(2026y / 4 / 4) + 15h && instant < sys_days(2026y / 10 / 3) + 15h + 30min ? 10h + 30min
                                                                                                        : 11h;
}

/// The wall clock of the next run, or the error.
std::string next(std::string_view rule, sys_seconds from, TimeZone zone) {
    const auto run = NextRunAt(rule, {unix_millis(from), zone});
    if (!run) return run.error();
    EXPECT_GT(*run, unix_millis(from)) << rule;
    EXPECT_EQ(*run % 60'000, 0) << rule;
    return ZonedTime{*run, zone}.text();
}

/// 10:20:30 in Shanghai.
constexpr sys_seconds kTuesday = sys_days(2026y / 3 / 10) + 2h + 20min + 30s;

TEST(NextRun, FollowsTheLocalClock) {
    for (const auto& [rule, expected] : std::initializer_list<std::pair<const char*, const char*>>{
             {"FREQ=DAILY", "2026-03-11 00:00"},
             {" freq = daily ;\u3000byhour=+9,17, ; BYMINUTE=00,30;BYDAY=mo;", "2026-03-10 17:00"},
             {"FREQ=WEEKLY;BYDAY=MO,Fr;BYHOUR=8;INTERVAL=1", "2026-03-13 08:00"},
             {"FREQ=WEEKLY;BYDAY=TU;BYHOUR=10;BYMINUTE=20", "2026-03-17 10:20"},
             {"FREQ=HOURLY", "2026-03-10 11:20"},
             {"FREQ=HOURLY;BYMINUTE=5,45", "2026-03-10 11:05"},
             {"FREQ=HOURLY;INTERVAL=24;BYMINUTE=0", "2026-03-11 10:00"},
             {"FREQ=MINUTELY;INTERVAL=5;BYHOUR=9", "2026-03-10 10:25"},
         }) {
        EXPECT_EQ(next(rule, kTuesday, shanghai), expected) << rule;
    }
    EXPECT_EQ(next("FREQ=HOURLY;BYMINUTE=15", kTuesday, kolkata), "2026-03-10 08:15");
}

TEST(NextRun, CrossesDaylightSavingChanges) {
    const sys_seconds before_the_gap = sys_days(2026y / 3 / 7) + 17h;
    EXPECT_EQ(next("FREQ=DAILY;BYHOUR=2;BYMINUTE=30", before_the_gap, new_york), "2026-03-09 02:30");
    EXPECT_EQ(next("FREQ=HOURLY;INTERVAL=24;BYMINUTE=0", before_the_gap, new_york), "2026-03-08 13:00");

    const sys_seconds second_ten_past_one = sys_days(2026y / 11 / 1) + 6h + 10min;
    EXPECT_EQ(next("FREQ=DAILY;BYHOUR=1;BYMINUTE=30", second_ten_past_one, new_york), "2026-11-01 01:30");
    EXPECT_EQ(next("FREQ=HOURLY;BYMINUTE=5", second_ten_past_one - 1h, new_york), "2026-11-01 01:05");

    // An hour on from 01:10 is the second 01:40, whose hour began before the change.
    const sys_seconds ten_past_one = sys_days(2026y / 4 / 4) + 14h + 10min;
    EXPECT_EQ(next("FREQ=HOURLY;BYMINUTE=20", ten_past_one, lord_howe), "2026-04-05 01:20");
}

struct AcrossAChange {
    const char* rule;
    sys_seconds from;
    sys_seconds next;
    /// The next run on the zone's wall clock.
    const char* local;
};

/// In 2026 New York skips 02:00 to 03:00 on 8 March and repeats 01:00 to 02:00 on 1 November; Berlin skips
/// 02:00 to 03:00 on 29 March and repeats it on 25 October. All instants are UTC.
const std::map<std::string, std::vector<AcrossAChange>, std::less<>> kZones{
    {"America/New_York",
     {
         {"FREQ=DAILY;BYHOUR=2;BYMINUTE=30", sys_days(2026y / 3 / 7) + 17h, sys_days(2026y / 3 / 9) + 6h + 30min,
          "2026-03-09 02:30"},
         {"FREQ=DAILY;BYHOUR=9", sys_days(2026y / 3 / 7) + 17h, sys_days(2026y / 3 / 8) + 13h, "2026-03-08 09:00"},
         {"FREQ=HOURLY;INTERVAL=24;BYMINUTE=0", sys_days(2026y / 3 / 7) + 17h, sys_days(2026y / 3 / 8) + 17h,
          "2026-03-08 13:00"},
         {"FREQ=DAILY;BYHOUR=1;BYMINUTE=30", sys_days(2026y / 11 / 1) + 5h + 40min,
          sys_days(2026y / 11 / 1) + 6h + 30min, "2026-11-01 01:30"},
         {"FREQ=DAILY;BYHOUR=1;BYMINUTE=30", sys_days(2026y / 11 / 1) + 6h + 10min,
          sys_days(2026y / 11 / 1) + 6h + 30min, "2026-11-01 01:30"},
         {"FREQ=HOURLY;BYMINUTE=5", sys_days(2026y / 11 / 1) + 5h + 50min, sys_days(2026y / 11 / 1) + 6h + 5min,
          "2026-11-01 01:05"},
     }},
    {"Europe/Berlin",
     {
         {"FREQ=DAILY;BYHOUR=2;BYMINUTE=30", sys_days(2026y / 3 / 28) + 11h, sys_days(2026y / 3 / 30) + 30min,
          "2026-03-30 02:30"},
         {"FREQ=DAILY;BYHOUR=9", sys_days(2026y / 3 / 28) + 11h, sys_days(2026y / 3 / 29) + 7h, "2026-03-29 09:00"},
         {"FREQ=HOURLY;INTERVAL=24;BYMINUTE=0", sys_days(2026y / 3 / 28) + 11h, sys_days(2026y / 3 / 29) + 11h,
          "2026-03-29 13:00"},
         {"FREQ=DAILY;BYHOUR=2;BYMINUTE=30", sys_days(2026y / 10 / 25) + 40min, sys_days(2026y / 10 / 25) + 1h + 30min,
          "2026-10-25 02:30"},
         {"FREQ=DAILY;BYHOUR=2;BYMINUTE=30", sys_days(2026y / 10 / 25) + 1h + 10min,
          sys_days(2026y / 10 / 25) + 1h + 30min, "2026-10-25 02:30"},
         {"FREQ=HOURLY;BYMINUTE=5", sys_days(2026y / 10 / 25) + 50min, sys_days(2026y / 10 / 25) + 1h + 5min,
          "2026-10-25 02:05"},
     }},
};

// The test list runs this once per zone, naming it in TZ, so that the system converts it as it would for a user.
TEST(NextRun, CrossesTheSystemZonesDaylightSavingChanges) {
    const auto zone = kZones.find(env_var("TZ").value_or(""));
    if (zone == kZones.end()) GTEST_SKIP() << "TZ names none of the zones";
    for (const auto& [rule, from, next_run, local] : zone->second) {
        EXPECT_EQ(NextRunAt(rule, {unix_millis(from)}).value_or(0), unix_millis(next_run)) << rule;
        EXPECT_EQ(next(rule, from, local_utc_offset), local) << rule;
    }
}

TEST(NextRun, NamesTheFirstFaultOfARule) {
    for (const auto& [rule, expected] : std::initializer_list<std::pair<const char*, const char*>>{
             {" ; ", "rrule missing FREQ"},
             {"FREQ=DAILY;BY\tHOUR\x01", R"(malformed rrule part "BY\tHOUR\x01")"},
             {"FREQ=DAILY;freq=WEEKLY", R"(duplicate rrule key "FREQ")"},
             {"FREQ=YEARLY;count=3",
              R"(unsupported rrule field "COUNT" (supported: FREQ,INTERVAL,BYHOUR,BYMINUTE,BYDAY))"},
             {"FREQ=DAILY;BYHOUR=25,x", R"(BYHOUR: invalid integer "x")"},
             {"FREQ=DAILY;BYMINUTE=-1", "BYMINUTE out of range: -1"},
             {"FREQ=WEEKLY;BYDAY=1mo", R"(unsupported BYDAY "1MO" (numbered/offset BYDAY not supported))"},
             {"FREQ=HOURLY;INTERVAL=0", R"(invalid INTERVAL "0")"},
             {"INTERVAL=9223372036854775807;FREQ=HOURLY", R"(invalid INTERVAL "9223372036854775807")"},
             {"FREQ=每年\u200b", R"(unsupported FREQ "每年\u200b" (supported: DAILY, WEEKLY, HOURLY, MINUTELY))"},
             {"FREQ=DAILY;INTERVAL=2", "DAILY with INTERVAL>1 needs an anchor (DTSTART); not supported in this slice"},
             {"freq=weekly", R"(no WEEKLY occurrence within 1 year for "freq=weekly")"},
         }) {
        EXPECT_EQ(next(rule, kTuesday, shanghai), expected);
    }
}

}  // namespace
}  // namespace tarvel::automation
