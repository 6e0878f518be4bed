#include "codex_config/voice_block.h"

#include <algorithm>
#include <array>
#include <utility>

#include "base/text.h"
#include "codex_config/edit_config.h"
#include "codex_config/markers.h"
#include "codex_config/toml_values.h"
#include "platform/files.h"

namespace tarvel {
namespace {

constexpr std::array<std::string_view, 4> kVoiceKeys{"chatgpt_base_url", "experimental_realtime_webrtc_call_base_url",
                                                     "experimental_realtime_ws_base_url",
                                                     "experimental_realtime_ws_model"};
constexpr std::string_view kUnreadableText = "无法读取 Codex config.toml";
constexpr std::string_view kSelfCheckText = "voice config 自校验失败";

std::string voice_error_text(EditStep step, std::string_view /*cause*/) {
    if (step == EditStep::read) return std::string(kUnreadableText);
    if (step == EditStep::validate) return std::string(kSelfCheckText);
    if (step == EditStep::create_folder) return "无法创建 config 目录";
    if (step == EditStep::write) return "无法创建 voice 配置临时文件";
    return "无法原子更新 voice 配置";
}

bool is_voice_key(const TomlLine& line) {
    return line.key.size() == 1 && is_one_of(line.key.front(), kVoiceKeys);
}

bool takes_voice_key(const TomlLine& line) {
    const KeyPath path = line.full_path();
    return !path.empty() && is_one_of(path.front(), kVoiceKeys);
}

std::string voice_block(std::string_view backend_base_url, std::string_view local_base_url) {
    constexpr std::string_view kHttp = "http://";
    std::string socket_url(local_base_url);
    if (const auto at = socket_url.find(kHttp); at != socket_url.npos) socket_url.replace(at, kHttp.size(), "ws://");
    const std::array<std::string_view, 4> values{backend_base_url, local_base_url, socket_url, "gpt-live-1-codex"};
    std::string keys;
    for (std::size_t i = 0; i < values.size(); ++i)
        keys += fmt::format("{} = {}\n", kVoiceKeys[i], toml_quote(values[i]));
    return fmt::format("{}\n{}{}\n", kVoiceBlock.markers.begin, keys, kVoiceBlock.markers.end);
}

/// What Codex has written between the markers stays.
Result<std::string> strip_voice_config_block(std::string_view config_text) {
    TomlLines kept;
    bool inside = false;
    for (TomlLine& line : scan_toml(config_text)) {
        if (is_marker(line, kVoiceBlock.markers.begin)) {
            if (std::exchange(inside, true)) return fail("voice 配置块嵌套，拒绝覆盖");
        } else if (is_marker(line, kVoiceBlock.markers.end)) {
            if (!std::exchange(inside, false)) return fail("voice 配置块缺少起点，拒绝覆盖");
        } else if (!inside || !is_voice_key(line)) {
            kept.push_back(std::move(line));
        }
    }
    if (inside) return fail("voice 配置块未闭合，拒绝覆盖");
    return join_lines_exactly(kept);
}

}  // namespace

Result<std::string> read_codex_config_text(const Path& config_path) {
    const auto text = read_text_file(config_path);
    if (!text) return fail(kUnreadableText);
    return text->value_or("");
}

Result<std::string> compose_voice_config(std::string_view config_text, std::string_view backend_base_url,
                                         std::string_view local_base_url) {
    const std::string rest = TRY(strip_voice_config_block(config_text));
    if (!check_toml(rest)) return fail("Codex config.toml 无效，拒绝覆盖");
    if (std::ranges::any_of(scan_toml(rest), takes_voice_key)) {
        return fail("Codex 已有自定义 realtime/backend 配置；请先移除冲突项再启用 tarvel voice");
    }
    std::string text = voice_block(backend_base_url, local_base_url) + rest;
    if (!check_toml(text)) return fail(kSelfCheckText);
    return text;
}

Result<void> write_voice_config_block(const Path& config_path, std::string_view backend_base_url,
                                      std::string_view local_base_url) {
    const auto edit = [&](std::string_view text) {
        return compose_voice_config(text, backend_base_url, local_base_url);
    };
    TRY(edit_config(config_path, edit, voice_error_text));
    return {};
}

Result<void> remove_voice_config_block(const Path& config_path) {
    TRY(edit_config(config_path, strip_voice_config_block, voice_error_text));
    return {};
}

std::string_view leading_voice_block(std::string_view config_text) {
    if (!config_text.starts_with(kVoiceBlock.markers.begin)) return {};
    TomlLines lines = scan_toml(config_text);
    lines.resize(kVoiceKeys.size() + 2);
    const bool as_written = std::all_of(lines.begin() + 1, lines.end() - 1, is_voice_key) &&
                            is_marker(lines.back(), kVoiceBlock.markers.end) && !lines.back().line_break.empty();
    return config_text.substr(0, as_written ? join_lines_exactly(lines).size() : 0);
}

}  // namespace tarvel
