#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "base/json_fwd.h"

namespace tarvel {

/// How much of an error answer a step quotes.
inline constexpr std::size_t kMaxErrorCharacters = 400;

struct Verdict {
    bool ok = false;
    std::optional<std::uint16_t> http_status;
    std::string detail;  ///< What was found, or what went wrong and what to try.
};

struct SelftestStep {
    std::string step;
    Verdict verdict;

    Json to_json() const;
};

}  // namespace tarvel
