#include "codex_config/hand_back.h"

#include <tuple>

#include "base/text.h"
#include "codex_config/auth_stub.h"
#include "codex_config/byok_channels.h"
#include "codex_config/codex_files.h"
#include "codex_config/edit_config.h"
#include "codex_config/managed_blocks.h"
#include "codex_config/original_config.h"
#include "codex_config/voice_block.h"

namespace tarvel {
namespace {

Result<GivenBackFile> give_back_config() {
    const auto path = codex_config_path();
    if (!path) return GivenBackFile{};
    // The edit may be asked again, and then no longer finds a record that it set aside before.
    GivenBackFile result;
    result.had_ours = TRY(edit_config(*path, [&](std::string_view text) -> Result<std::string> {
        const auto given = given_back_config(*path, text, machine_facts(), result.unusable_record);
        if (given && given->unusable_record) result.unusable_record = given->unusable_record;
        return given ? given->text : std::string(text);
    }));
    // Under the file's lock, which a sync holds while it keeps the file anew, and only once the file is no longer ours.
    std::ignore = edit_config(*path, [](std::string_view text) -> Result<std::string> {
        if (!is_managed(scan_toml(text))) forget_original_config();
        return std::string(text);
    });
    return result;
}

}  // namespace

TomlLines user_lines(std::string_view config_text, const MachineFacts& machine, StrayModelLines stray_model_lines) {
    config_text = without_byte_order_mark(config_text);
    config_text.remove_prefix(leading_voice_block(config_text).size());
    const TomlLines file = scan_toml(config_text);
    const TableOwnership ownership(file, machine, std::nullopt);
    TomlLines lines =
        with_orphaned_additions(strip_managed_blocks(file, ownership, WebSearchSwitch::remove, stray_model_lines));
    std::erase_if(lines, [](const TomlLine& line) { return is_byok_channel_comment(line.text); });
    return lines;
}

std::optional<std::string> released_config(std::string_view config_text, const MachineFacts& machine) {
    if (!is_managed(scan_toml(config_text))) return std::nullopt;
    return join_lines(user_lines(config_text, machine));
}

Result<GivenBackFile> hand_back_codex_files() {
    std::ignore = remove_auth_stub();
    return give_back_config();
}

Result<GivenBackFile> clean_up_config() {
    return give_back_config();
}

}  // namespace tarvel
