#pragma once

#include <chrono>

namespace tarvel {

/// How far the machine's wall clock is ahead of UTC at `instant`, daylight saving included.
/// Zero for an instant that the system cannot place.
std::chrono::seconds local_utc_offset(std::chrono::sys_seconds instant);

}  // namespace tarvel
