#include "sync/apply_summary.h"

#include "base/json.h"
#include "codex_config/codex_files.h"

namespace tarvel {

Json ApplySummary::to_json() const {
    return {
        {"models_written", models_written}, {"plugins_enabled", plugins_enabled}, {"base_url", base_url},
        {"config_path", config_path},       {"workspace_id", workspace_id},       {"codex_refusals", codex_refusals},
    };
}

ApplySummary chatgpt_native_summary() {
    return {.base_url = "chatgpt-native", .config_path = path_text(codex_config_path().value_or(Path()))};
}

}  // namespace tarvel
