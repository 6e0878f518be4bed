#include "sync/cleanup.h"

#include <optional>
#include <vector>

#include "account/credential_keys.h"
#include "account/keychain.h"
#include "account/session_state.h"
#include "base/settings.h"
#include "base/text.h"
#include "codex_config/agents_md.h"
#include "codex_config/auth_stub.h"
#include "codex_config/automation.h"
#include "codex_config/codex_files.h"
#include "codex_config/hand_back.h"
#include "codex_config/toml_values.h"
#include "codex_runtime/cli.h"
#include "codex_runtime/status.h"
#include "diagnostics/language.h"
#include "platform/files.h"
#include "platform/replace_file.h"
#include "platform/user_folders.h"
#include "sync/release.h"

namespace tarvel {
namespace {

/// How a row of steps went, of which none waits for the success of another.
class Tally {
public:
    void note(const Result<void>& step) {
        if (first_failure_) first_failure_ = step;
    }

    void note_removal(std::string_view item, const Result<bool>& removed) {
        if (!removed) return note(fail(removed.error()));
        if (*removed) removed_.push_back(item);
    }

    const Result<void>& first_failure() const { return first_failure_; }
    const std::vector<std::string_view>& removed() const { return removed_; }

private:
    Result<void> first_failure_;
    std::vector<std::string_view> removed_;
};

Result<void> write_handoff_marker(const Path& marker) {
    TRY(create_folders(marker.parent_path()));
    return replace_file(marker, "tarvel cleanup handoff\n");
}

void remove_data_folders(const Path& home) {
    const Path library = home / "Library";
    for (const Path& folder : {library / "Application Support" / "tarvel", library / "Caches" / settings::kIdentifier,
                               library / "Logs" / "tarvel", home / ".tarvel-shim"}) {
        std::ignore = remove_tree(folder);
    }
}

/// What keeps Codex from loading `config.toml` after the clean-up, and where, if anything does.
std::optional<std::string> config_problem(const Path& config, std::string_view unreadable, const Language& language) {
    const std::string path = path_text(config);
    if (!unreadable.empty()) {
        return language.say("{} 无法作为文本读取，已原样保留：{}",
                            "{} cannot be read as text, and was left as it is: {}", path, unreadable);
    }
    const auto text = read_text_file(config).value_or(std::nullopt);
    const auto parsed = check_toml(text.value_or(""));
    if (parsed) return std::nullopt;
    return language.say("{} 不是有效的 TOML，Codex 无法读取：{}", "{} is not valid TOML, and Codex cannot load it: {}",
                        path, parsed.error());
}

}  // namespace

Result<std::string> cleanup_codex_managed(const std::optional<std::string>& lang) {
    TRY(require_codex_closed());
    const auto selection = TRY(WORKSPACE_SELECTION_LOCK.lock());
    const Language language(lang.value_or(""));
    const auto config = codex_config_path();
    // A file that cannot be read as text cannot be given back either: it stays as the user has it.
    const auto read = config ? read_text_file(*config) : Result<std::optional<std::string>>();
    const std::string unreadable = read ? "" : read.error();
    GivenBackFile given;
    if (unreadable.empty()) {
        TRY(release_voice());
        given = TRY(clean_up_config());
    } else {
        TRY(interrupt_voice());
    }

    Tally tally;
    tally.note_removal("config.toml managed 块", given.had_ours);
    tally.note_removal("auth.json stub", remove_auth_stub());
    if (const auto catalog = model_catalog_path()) tally.note_removal("model catalog", remove_path(*catalog));
    if (const auto cache = local_cache_dir()) tally.note_removal("Windows codex 缓存", remove_tree(*cache));
    // Codex reads these into every session.
    tally.note_removal("AGENTS.md managed 块", remove_agents_md_block());
    if (const auto home = codex_home_dir()) tally.note_removal("automation skill", remove_automation_skill(*home));
    if (const auto marker = handoff_marker_path()) tally.note(write_handoff_marker(*marker));
    ++SYNC_INTENT_GENERATION;

    TRY(tally.first_failure());
    std::vector<std::string> message{tally.removed().empty() ? "无 tarvel 改动需清理"
                                                             : "已清理：" + join(tally.removed(), "、")};
    if (const auto notice = unusable_record_notice(given, language)) message.push_back(*notice);
    if (config) {
        if (const auto problem = config_problem(*config, unreadable, language)) message.push_back(*problem);
    }
    return join(message, "\n");
}

Result<std::string> uninstall_tarvel() {
    TRY(cleanup_codex_managed(std::nullopt));
    // An empty home would name folders below the working directory.
    if (const auto home = user_home_dir(); home && home->is_absolute()) remove_data_folders(*home);

    Tally tally;
    for (const auto key : {kAccessTokenKey, kRefreshTokenKey, kUserIdKey, kChatgptLoginModeKey}) {
        tally.note(keychain_delete(key));
    }
    TRY(tally.first_failure());
    return "已清理 Codex 改动 / 用户数据 / keychain。请在 Finder 里把 tarvel 拖到废纸篓完成卸载。";
}

}  // namespace tarvel
