#include "app/commands.h"
#include "app/long_commands.h"
#include "base/settings.h"
#include "voice/calls.h"
#include "voice/start_stop.h"

namespace tarvel {
namespace {

std::string_view voice_sidecar_local_token() {
    return settings::kPlaceholderKey;
}

Result<bool> release_call(std::string_view call_id) {
    TRY(delete_voice_call(call_id));
    return true;
}

}  // namespace

host::Commands voice_commands() {
    using enum ReplyShape;
    using host::command;
    return {
        reply_command<create_voice_call, reduced>("voice_sidecar_call", "voice-sidecar-call-result", "sdp", "session"),
        reply_command<release_call, reduced>("voice_sidecar_delete_call", "voice-sidecar-call-delete-result", "callId"),
        command<voice_sidecar_local_token>("voice_sidecar_local_token"),
        reply_command<start_voice, reduced>("voice_sidecar_start", "voice-sidecar-result"),
        command<voice_sidecar_status>("voice_sidecar_status"),
        reply_command<stop_voice, reduced>("voice_sidecar_stop", "voice-sidecar-result"),
    };
}

}  // namespace tarvel
