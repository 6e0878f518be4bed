#include "sync/release.h"

#include "account/session_state.h"
#include "base/text.h"
#include "codex_config/codex_files.h"
#include "codex_config/hand_back.h"
#include "codex_config/original_config.h"
#include "codex_config/voice_block.h"

namespace tarvel {

Result<void> release_voice() {
    TRY(interrupt_voice());
    const auto config = codex_config_path();
    return config ? remove_voice_config_block(*config) : Result<void>();
}

Result<GivenBackFile> release_codex_config() {
    TRY(release_voice());
    return hand_back_codex_files();
}

std::optional<std::string> unusable_record_notice(const GivenBackFile& given, const Language& language) {
    const auto& record = given.unusable_record;
    if (!record || record->settings.empty()) return std::nullopt;
    const std::string settings = join(record->settings, language.is_english() ? ", " : "、");
    const std::string where = path_text(record->path);
    if (record->kind == UnusableRecord::Kind::other_codex_home) {
        return language.say(
            "无法还原 config.toml 中首次同步前的 {}：找到的记录是为另一个 Codex 主目录保存的，现位于 {}",
            "Could not give back {} in config.toml as they were before the first sync: the record found was kept for "
            "another Codex home, and now lies at {}",
            settings, where);
    }
    return language.say(
        "无法还原 config.toml 中首次同步前的 {}：保存它们的记录已损坏，现位于 {}",
        "Could not give back {} in config.toml as they were before the first sync: the record that kept them is "
        "damaged and now lies at {}",
        settings, where);
}

}  // namespace tarvel
