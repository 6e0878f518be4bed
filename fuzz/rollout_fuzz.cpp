// A rollout of any bytes, through every reader of the history: the session list, the transcript and its export, the
// activity views, the heartbeat check and the migration to our provider.

#include <chrono>
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_support.h"
#include "history/heartbeat.h"
#include "history/migration.h"
#include "history/rollout_events.h"
#include "history/sessions.h"
#include "history/transcript.h"

namespace tarvel {
namespace {

constexpr std::string_view kSessionId = "0199a1b2-c3d4-7e5f-8a9b-0c1d2e3f4a5b";

}  // namespace
}  // namespace tarvel

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tarvel;
    static const fuzz::Scratch scratch;
    static const Path rollout = scratch.folder() / ".codex" / "sessions" / "2025" / "01" / "02" /
                                fmt::format("rollout-2025-01-02T03-04-05-{}.jsonl", kSessionId);
    scratch.put(rollout, fuzz::text_of(data, size));
    // The migration leaves a file alone while Codex may still be writing it.
    const WallTime long_ago = std::chrono::sys_days(std::chrono::year(2025) / 1 / 2);
    fuzz::expect(set_modified_time(rollout, long_ago).has_value(), "the rollout's time can be set");

    std::ignore = codex_sessions();
    std::ignore = codex_session_transcript(kSessionId);
    std::ignore = export_session_markdown(kSessionId);
    std::ignore = collect_rollout_events(50);
    std::ignore = is_heartbeat_session(rollout);
    std::ignore = migrate_rollouts_to_managed_provider({"gpt-5"}, "gpt-5");
    fuzz::expect(migrate_rollouts_to_managed_provider({"gpt-5"}, "gpt-5") == 0,
                 "a migrated rollout needs no second migration");
    return 0;
}
