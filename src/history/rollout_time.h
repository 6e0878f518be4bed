#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tarvel {

/// Milliseconds since 1970 for a text such as "2026-01-31T23:59:59.5Z". Only differences within one rollout are taken,
/// so the zone is not read, and a field beyond its range runs on into the next.
std::optional<std::int64_t> rfc3339_to_millis(std::string_view text);

}  // namespace tarvel
