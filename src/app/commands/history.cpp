#include "app/commands.h"
#include "history/activity_views.h"
#include "history/memories.h"
#include "history/session_index.h"
#include "history/sessions.h"
#include "history/transcript.h"

namespace tarvel {

host::Commands history_commands() {
    using host::command;
    return {
        command<activity_log>("activity_log"),
        command<audit_log>("audit_log"),
        command<codex_memories>("codex_memories"),
        command<codex_session_transcript>("codex_session_transcript", "id"),
        command<codex_sessions>("codex_sessions"),
        command<export_activity_audit>("export_activity_audit"),
        command<export_session_markdown>("export_session_markdown", "id"),
        command<record_client_error>("record_client_error", "message", "kind"),
    };
}

}  // namespace tarvel
