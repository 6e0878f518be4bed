#include "history/heartbeat.h"

#include "base/text.h"
#include "history/rollout_reader.h"

namespace tarvel {
namespace {

/// The prompt that opens a session stands within this many bytes.
constexpr std::uint64_t kHeadSize = 128 * 1024;

}  // namespace

bool is_heartbeat_session(const Path& rollout) {
    auto reader = RolloutReader::open(rollout);
    if (!reader) return false;
    reader->repair_invalid_utf8();
    reader->stop_at(kHeadSize);
    while (const auto line = reader->next({LineKind::message})) {
        if (!is_prompt(line->payload)) continue;
        return ascii_lower(message_content_text(line->payload, "\n")).contains("awakened for a routine heartbeat");
    }
    return false;
}

}  // namespace tarvel
