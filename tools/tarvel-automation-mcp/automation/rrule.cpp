/*
 * Parses a recurrence text into an `rrule`. The text is cut at semicolons, and each key and value
 * is checked and stored in turn, so the order of the parts does not matter. Checks that need more
 * than one part wait until all have been read. Whether the frequency is one that can be computed
 * is left to the code that works out the next run.
 */
#include "automation/rrule.h"

#include <array>
#include <chrono>
#include <map>

#include "automation/quoting.h"
#include "base/text.h"
#include "base/unicode.h"

namespace tarvel::automation {
namespace {

using Numbers = std::vector<std::int64_t>;

// The index is the day's number and must keep Sunday at 0, as `weekday::c_encoding` counts when
// the rule is matched against a date.
constexpr auto byDayCode = std::to_array<std::string_view>({"SU", "MO", "TU", "WE", "TH", "FR", "SA"});

/// About 292 years.
constexpr auto kLongestStep = std::chrono::nanoseconds::max();

// Allows one leading plus, so "+5" is 5. The plus stays on "+-5", which would otherwise be read as
// -5.
std::optional<std::int64_t> parse_signed(std::string_view text) {
    if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
    return parse_integer<std::int64_t>(text);
}

Result<Numbers> parseIntList(std::string_view text) {
    Numbers numbers;
    for (const std::string_view item : split(text, ',')) {
        // Blank items are skipped: "9,,17" gives 9 and 17, and a blank value gives an empty list,
        // the same as leaving the key out.
        if (is_blank(item)) continue;
        const auto number = parse_signed(trim(item));
        if (!number) return fail("invalid integer {}", in_quotes(trim(item)));
        numbers.push_back(*number);
    }
    return numbers;
}

// `limit` itself is out of range: with 24, the hours 0 to 23 pass.
Result<Numbers> parse_numbers_below(std::int64_t limit, const std::string& key, std::string_view text) {
    const Numbers numbers = TRY(prefixed(key + ": ", parseIntList(text)));
    for (const std::int64_t number : numbers) {
        if (number < 0 || number >= limit) return fail("{} out of range: {}", key, number);
    }
    return numbers;
}

// Unlike in the number lists, a blank item is an error here, so "MO,,WE" is refused.
Result<Numbers> parse_days(std::string_view text) {
    Numbers days;
    for (const std::string_view item : split(text, ',')) {
        const std::string code = upper_case(trim(item));
        const auto* const day = std::ranges::find(byDayCode, code);
        if (day == byDayCode.end()) {
            return fail("unsupported BYDAY {} (numbered/offset BYDAY not supported)", in_quotes(code));
        }
        days.push_back(day - byDayCode.begin());
    }
    return days;
}

std::unexpected<std::string> invalid_interval(std::string_view value) {
    return fail("invalid INTERVAL {}", in_quotes(value));
}

Result<void> apply_part(rrule& rule, const std::string& key, std::string_view value) {
    if (key == "FREQ") {
        rule.freq = upper_case(value);
    } else if (key == "INTERVAL") {
        // An unreadable number becomes 0, so it meets the same error as zero or a negative one.
        rule.interval = parse_signed(value).value_or(0);
        if (rule.interval < 1) return invalid_interval(value);
    } else if (key == "BYHOUR") {
        rule.byHour = TRY(parse_numbers_below(24, key, value));
    } else if (key == "BYMINUTE") {
        rule.byMinute = TRY(parse_numbers_below(60, key, value));
    } else if (key == "BYDAY") {
        rule.byDay = TRY(parse_days(value));
    } else {
        return fail("unsupported rrule field {} (supported: FREQ,INTERVAL,BYHOUR,BYMINUTE,BYDAY)", in_quotes(key));
    }
    return {};
}

// Only these two frequencies add the interval to a time. With 64-bit nanoseconds the largest steps
// allowed are 2562047 hours and 153722867 minutes.
bool step_overflows(const rrule& rule) {
    return (rule.freq == "HOURLY" && rule.interval > kLongestStep / std::chrono::hours(1)) ||
           (rule.freq == "MINUTELY" && rule.interval > kLongestStep / std::chrono::minutes(1));
}

}  // namespace

Result<rrule> parseRRule(std::string_view text) {
    rrule rule;
    // Serves to catch repeated keys, and keeps the interval's text for the error at the end.
    std::map<std::string, std::string_view> values;
    for (const std::string_view piece : split(text, ';')) {
        if (is_blank(piece)) continue;
        const std::size_t equals = piece.find('=');
        if (equals == piece.npos) return fail("malformed rrule part {}", in_quotes(trim(piece)));
        const std::string key = upper_case(trim(piece.substr(0, equals)));
        const std::string_view value = trim(piece.substr(equals + 1));
        // Keys are in upper case by now, so "freq" after "FREQ" is a duplicate, even with the same
        // value.
        if (!values.emplace(key, value).second) return fail("duplicate rrule key {}", in_quotes(key));
        TRY(apply_part(rule, key, value));
    }
    if (rule.freq.empty()) return fail("rrule missing FREQ");
    // This has to wait for the whole text, as INTERVAL may come before FREQ. The default of 1
    // never overflows, so the key is in the map whenever this fails.
    if (step_overflows(rule)) return invalid_interval(values["INTERVAL"]);
    return rule;
}

}  // namespace tarvel::automation
