#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/json_fwd.h"
#include "diagnostics/secrets.h"

namespace tarvel {

/// How one small request to a model ended.
struct ProbeResult {
    bool ok = false;
    std::uint64_t latency_ms = 0;
    std::uint16_t http_status = 0;  ///< 0 when no answer came.
    std::optional<std::string> provider;
    std::optional<std::string> upstream_error;  ///< Safe to show.
    std::optional<std::string> response_id;

    Json to_json() const;
};

// These leave the latency to their caller.

/// Judges an answer that came in one piece. An error status always has an error text.
ProbeResult parse_probe_answer(std::uint16_t status, std::string_view body, const Secrets& secrets);

/// Judges one event of a stream. Nullopt for one that decides nothing, such as a keep-alive.
std::optional<ProbeResult> parse_sse_event(std::string_view name, std::string_view data, const Secrets& secrets);

}  // namespace tarvel
