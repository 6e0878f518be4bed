/*
 * Keeps the application's version behind a lock, so that threads may set and read it, and compares
 * dotted versions as lists of numbers.
 */
#include "base/version.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

#include "base/text.h"

namespace tarvel {
namespace {

std::mutex app_version_lock;
std::optional<std::string> APP_VERSION;

/// Without trailing zeros, so that lists of different lengths compare as the versions do.
std::vector<std::uint64_t> version_numbers(std::string_view version) {
    std::vector<std::uint64_t> numbers;
    for (const std::string_view piece : split(version, '.')) numbers.push_back(parse_u64_text(piece).value_or(0));
    while (!numbers.empty() && numbers.back() == 0) numbers.pop_back();
    return numbers;
}

}  // namespace

void set_app_version(std::string_view version) {
    const std::scoped_lock guard(app_version_lock);
    if (!APP_VERSION) APP_VERSION = version;
}

std::string app_version() {
    const std::scoped_lock guard(app_version_lock);
    return APP_VERSION.value_or("0.7.1");
}

bool is_older_version(std::string_view a, std::string_view b) {
    // Lists compare number by number, so "1.9" is older than "1.10". A list that begins the other
    // is lower: "1.2" is older than "1.2.1".
    return version_numbers(a) < version_numbers(b);
}

}  // namespace tarvel
