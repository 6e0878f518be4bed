#include "codex_config/catalog.h"

#include <utility>

#include "base/json.h"
#include "base/unicode.h"
#include "codex_config/codex_files.h"
#include "platform/replace_file.h"

namespace tarvel {
namespace {

std::string_view reasoning_level_label(std::string_view level) {
    if (level == "minimal") return "Minimal reasoning";
    if (level == "low") return "Faster, lighter reasoning";
    if (level == "medium") return "Balanced speed and reasoning";
    if (level == "high") return "Deeper reasoning";
    if (level == "xhigh") return "Maximum reasoning where supported";
    if (level == "max") return "Highest available reasoning";
    return "Reasoning level";
}

Json reasoning_level_list(const std::vector<std::string>& levels) {
    Json list = Json::array();
    for (const std::string& level : levels) {
        list.push_back({{"description", reasoning_level_label(level)}, {"effort", level}});
    }
    return list;
}

Json build_catalog_entry(const std::string& slug, bool is_default, const std::vector<std::string>& levels) {
    const std::string display_name = to_upper_case(slug);
    return {
        {"apply_patch_tool_type", "freeform"},
        {"auto_compact_token_limit", 320000},
        {"availability_nux", nullptr},
        {"available_in_plans", {"free", "plus", "pro", "team", "business", "enterprise"}},
        {"base_instructions", "You are a coding agent running in Codex via tarvel."},
        {"context_window", 400000},
        {"default_reasoning_level", "high"},
        {"default_reasoning_summary", "none"},
        {"default_verbosity", "low"},
        {"description", slug + " via tarvel gateway."},
        {"display_name", display_name},
        {"experimental_supported_tools", Json::array()},
        {"input_modalities", {"text", "image"}},
        {"is_default", is_default},
        {"max_context_window", 400000},
        {"minimal_client_version", "0.153.4"},
        {"model_messages",
         {{"instructions_template",
           "You are Codex running on {model_name} via tarvel. Be a helpful, direct coding collaborator."},
          {"instructions_variables", {{"model_name", display_name}}}}},
        {"prefer_websockets", false},
        {"priority", 1000},
        {"reasoning_summary_format", "none"},
        {"shell_type", "shell_command"},
        {"slug", slug},
        {"support_verbosity", false},
        {"supported_in_api", true},
        {"supported_reasoning_levels", reasoning_level_list(levels)},
        {"supports_image_detail_original", true},
        {"supports_parallel_tool_calls", true},
        {"supports_reasoning_summaries", false},
        {"supports_search_tool", true},
        {"truncation_policy", {{"limit", 64000}, {"mode", "tokens"}}},
        {"upgrade", nullptr},
        {"visibility", "list"},
        {"web_search_tool_type", "text_and_image"},
    };
}

}  // namespace

Result<WrittenCatalog> write_catalog(const std::vector<std::string>& models, const ReasoningLevels& levels) {
    const Path path = TRY(require_home(model_catalog_path()));
    std::vector<std::string> distinct = dedupe_catalog_models(models);
    const auto default_model = pick_default_model(distinct);
    if (!default_model) return fail("模型列表为空，跳过写入 catalog（保留既有有效配置，避免 Codex 启动报错）");

    Json entries = Json::array();
    for (const std::string& model : distinct) {
        entries.push_back(build_catalog_entry(model, model == default_model, levels_for_model(model, levels)));
    }
    TRY(create_folders(path.parent_path()));
    TRY(replace_file(path, pretty_json_text({{"models", std::move(entries)}})));
    return WrittenCatalog{std::move(distinct), *default_model, path};
}

}  // namespace tarvel
