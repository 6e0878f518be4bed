// Schedules of any text, and when each next fires from a few instants in zones with and without a daylight-saving
// change: always on a whole minute, and always later.

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "automation/next_run.h"
#include "automation/rrule.h"
#include "fuzz/fuzz_support.h"

namespace tarvel::automation {
namespace {

using std::chrono::hours;
using std::chrono::minutes;
using std::chrono::seconds;
using std::chrono::sys_seconds;

seconds utc(sys_seconds) {
    return seconds(0);
}

seconds kathmandu(sys_seconds) {
    return hours(5) + minutes(45);
}

/// An hour ahead for the first half of every ten days, as a zone with summer time is for half of the year.
seconds changing(sys_seconds instant) {
    constexpr std::int64_t kPeriod = 10 * 24 * 3600;
    const std::int64_t into_period = (instant.time_since_epoch().count() % kPeriod + kPeriod) % kPeriod;
    return into_period < kPeriod / 2 ? hours(-4) : hours(-5);
}

constexpr std::array<TimeZone, 3> kZones{utc, kathmandu, changing};

}  // namespace
}  // namespace tarvel::automation

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tarvel;
    using namespace tarvel::automation;
    if (size < 5) return 0;
    std::uint32_t offset = 0;
    std::memcpy(&offset, data + 1, sizeof offset);
    const std::string_view text = fuzz::text_of(data + 5, size - 5);

    const auto rule = parseRRule(text);
    if (rule) fuzz::expect(rule->interval >= 1, "a rule's interval is at least 1");

    // From 2026 on, by up to 136 years.
    const std::int64_t from = (1'767'225'600 + std::int64_t{offset}) * 1'000 + data[0] * 7;
    const auto next = NextRunAt(text, {.unix_ms = from, .zone = kZones[data[0] % kZones.size()]});
    if (next) {
        fuzz::expect(*next > from, "the next run is later");
        fuzz::expect(*next % 60'000 == 0, "the next run is on a whole minute");
    }
    return 0;
}
