#include "history/rollout_events.h"

#include <algorithm>
#include <deque>
#include <iterator>

#include "codex_config/config_readers.h"
#include "history/heartbeat.h"
#include "history/rollout_files.h"
#include "history/turn_provider.h"
#include "history/turn_tracker.h"

namespace tarvel {
namespace {

/// Of a longer rollout only the end is read.
constexpr std::uint64_t kMaxBytesPerRollout = 10 * 1024 * 1024;

struct Rollout {
    Path path;
    std::uint64_t size;
    WallTime modified;
};

std::vector<Rollout> rollouts_newest_first() {
    std::vector<Rollout> rollouts;
    for (Path& path : collect_rollout_files()) {
        const FileInfo info = file_info(path).value_or(std::nullopt).value_or(FileInfo());
        rollouts.push_back({std::move(path), info.size, info.modified});
    }
    std::ranges::stable_sort(rollouts, std::greater(), &Rollout::modified);
    return rollouts;
}

/// Appends the rollout's newest events that still fit, in the order of its lines: a session that ends in a failure
/// after many answers shows that failure.
void append_events(std::vector<ActivityEvent>& events, std::size_t limit, const Rollout& rollout,
                   const ManagedGateway& gateway) {
    auto reader = RolloutReader::open(rollout.path);
    if (!reader) return;
    if (rollout.size > kMaxBytesPerRollout) {
        reader->skip_line_at(rollout.size - kMaxBytesPerRollout);
        reader->repair_invalid_utf8();
    }

    using enum LineKind;
    TurnTracker tracker(rollout.path, gateway);
    std::deque<ActivityEvent> newest;
    while (const auto line = reader->next({session_meta, turn_context, event, message, error_item})) {
        if (auto derived = tracker.follow(*line)) newest.push_back(*std::move(derived));
        if (events.size() + newest.size() > limit) newest.pop_front();
    }
    std::ranges::move(newest, std::back_inserter(events));
}

}  // namespace

std::vector<ActivityEvent> collect_rollout_events(std::size_t limit) {
    const ManagedGateway gateway{managed_endpoint(readable_config_text().value_or("")),
                                 read_config_bearer_token().value_or("")};
    std::vector<ActivityEvent> events;
    for (const Rollout& rollout : rollouts_newest_first()) {
        if (events.size() >= limit) break;
        if (!is_heartbeat_session(rollout.path)) append_events(events, limit, rollout, gateway);
    }
    return events;
}

}  // namespace tarvel
