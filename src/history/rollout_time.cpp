#include "history/rollout_time.h"

#include <chrono>

#include "base/clock.h"
#include "base/text.h"

namespace tarvel {
namespace {

namespace chrono = std::chrono;

constexpr std::size_t kFractionAt = 19;

std::optional<int> field(std::string_view text, std::size_t at, std::size_t size = 2) {
    const std::string_view digits = text.substr(at, size);
    return parse_integer<int>(strip_prefix(digits, "+").value_or(digits));
}

std::optional<int> fraction_millis(std::string_view rest) {
    if (!rest.starts_with('.')) return 0;
    std::string digits(rest.substr(1, rest.find_first_not_of("0123456789", 1) - 1));
    if (digits.empty()) return std::nullopt;
    digits.resize(3, '0');
    return parse_integer<int>(digits);
}

}  // namespace

std::optional<std::int64_t> rfc3339_to_millis(std::string_view text) {
    if (text.size() <= kFractionAt || text[4] != '-' || text[7] != '-' || text[10] != 'T') return std::nullopt;
    const auto year = field(text, 0, 4);
    const auto month = field(text, 5);
    const auto day = field(text, 8);
    const auto hour = field(text, 11);
    const auto minute = field(text, 14);
    const auto second = field(text, 17);
    const auto millis = fraction_millis(text.substr(kFractionAt));
    if (!year || !month || !day || !hour || !minute || !second || !millis) return std::nullopt;

    const chrono::sys_days month_start = chrono::year(*year) / 1 / 1 + chrono::months(*month - 1);
    const Duration since_1970 = month_start.time_since_epoch() + chrono::days(*day - 1) + chrono::hours(*hour) +
                                chrono::minutes(*minute) + chrono::seconds(*second) + Duration(*millis);
    return since_1970.count();
}

}  // namespace tarvel
