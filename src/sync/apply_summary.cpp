#include "sync/apply_summary.h"

#include "base/json.h"
#include "base/json_fields.h"
#include "codex_config/codex_files.h"

namespace tarvel {

TARVEL_JSON_WRITER(ApplySummary, models_written, plugins_enabled, base_url, config_path, workspace_id, codex_refusals)

ApplySummary chatgpt_native_summary() {
    return {.base_url = "chatgpt-native", .config_path = path_text(codex_config_path().value_or(Path()))};
}

}  // namespace tarvel
