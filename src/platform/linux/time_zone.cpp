#include "platform/time_zone.h"

#include <ctime>

namespace tarvel {

std::chrono::seconds local_utc_offset(std::chrono::sys_seconds instant) {
    const std::time_t seconds = instant.time_since_epoch().count();
    std::tm local{};
    return std::chrono::seconds(::localtime_r(&seconds, &local) == nullptr ? 0 : local.tm_gmtoff);
}

}  // namespace tarvel
