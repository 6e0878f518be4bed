#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"

// The local audit trail: one JSON object a line in "tarvel-activity.jsonl", in the Codex home. It is only appended to.

namespace tarvel {

struct ActivityEvent {
    std::string id;
    std::string ts;
    std::string type;
    std::string summary;
    std::string status;  ///< "ok" or "failed".
    Json payload;        ///< With the members of every object in ascending order.
    std::optional<std::string> error;

    Json to_json() const;
    static Result<ActivityEvent> from_json(const Json& json);
};

/// Appends an event, from any thread and without a lock. A failure is a diagnostic line and never the caller's concern.
/// `payload` and `error` are redacted, but `summary` is stored as it is: keep secrets out of it.
void record_activity(std::string_view type, std::string_view summary, std::string_view status, Json payload,
                     std::optional<std::string_view> error = std::nullopt);

/// The events of the last `limit` lines, oldest first, in a time that does not grow with the log.
/// A broken line counts towards the limit and is left out.
std::vector<ActivityEvent> read_activity_tail(std::size_t limit);

}  // namespace tarvel
