#include "history/activity_views.h"

#include <algorithm>
#include <iterator>

#include "base/clock.h"
#include "base/redaction.h"
#include "base/text.h"
#include "base/unicode.h"
#include "base/version.h"
#include "history/newest_first.h"
#include "history/rollout_events.h"

namespace tarvel {
namespace {

struct Limits {
    std::size_t log_lines;
    std::size_t model_turns;
    std::size_t total;
};

constexpr Limits kViewLimits{.log_lines = 400, .model_turns = 200, .total = 300};
constexpr Limits kExportLimits{.log_lines = SIZE_MAX, .model_turns = 5000, .total = SIZE_MAX};
constexpr std::size_t kMaxSummaryCharacters = 120;

std::vector<ActivityEvent> merged_events(const Limits& limits) {
    std::vector<ActivityEvent> events = read_activity_tail(limits.log_lines);
    std::ranges::move(collect_rollout_events(limits.model_turns), std::back_inserter(events));
    return newest_first(std::move(events), &ActivityEvent::ts, limits.total);
}

}  // namespace

std::vector<ActivityEvent> activity_log() {
    return merged_events(kViewLimits);
}

std::string export_activity_audit() {
    const std::vector<ActivityEvent> events = merged_events(kExportLimits);
    return pretty_json_text(with_sorted_members({
        {"client_version", app_version()},
        {"event_count", events.size()},
        {"events", events},
        {"exported_at", utc_timestamp_text()},
        {"kind", "tarvel-activity-audit"},
        {"platform", "windows"},
        {"schema_version", 1},
    }));
}

void record_client_error(std::string_view message, std::optional<std::string_view> kind) {
    // Masked whole and cut only then, by the redaction, since a token that a cut had halved would not be known.
    const std::string headline = message.empty() ? "" : redact_text(split_lines(message).front());
    const std::string_view summary =
        headline.empty() ? "客户端错误" : first_characters(headline, kMaxSummaryCharacters);
    record_activity("client.error", summary, "failed", {{"error_kind", kind.value_or("error")}, {"source", "client"}},
                    message);
}

}  // namespace tarvel
