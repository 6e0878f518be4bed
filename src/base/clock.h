#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace tarvel {

using Duration = std::chrono::milliseconds;
using WallTime = std::chrono::system_clock::time_point;

/// Milliseconds since 1970.
std::int64_t unix_millis(WallTime time = std::chrono::system_clock::now());

/// As "2026-01-31T23:59:59Z", in whole seconds. A time before 1970 gives "1970-01-01T00:00:00Z".
std::string utc_timestamp_text(WallTime time = std::chrono::system_clock::now());

/// Counts from its construction, unmoved by changes of the wall clock.
class Stopwatch {
public:
    Duration elapsed() const;
    std::uint64_t elapsed_millis() const;
    /// What is left of `limit`; zero once it has passed.
    Duration remaining(Duration limit) const;

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace tarvel
