#include "sync/prefs_sync.h"

#include "account/token_refresh.h"
#include "activity/activity_log.h"
#include "base/json_read.h"
#include "base/text.h"
#include "codex_config/agents_md.h"
#include "net/url.h"
#include "platform/replace_file.h"
#include "platform/user_folders.h"
#include "sync/prefs_decision.h"

namespace tarvel {
namespace {

constexpr std::string_view kPrefsPath = "/api/v1/me/prefs";
constexpr Duration kPrefsTimeout = std::chrono::seconds(20);
constexpr std::string_view kTextMember = "agentsMd";
constexpr std::string_view kStampMember = "updatedAt";
constexpr const char* kSkippedText = "basic：跳过同步";

std::optional<Path> prefs_sync_state_path() {
    return codex_home_dir().transform([](const Path& home) { return home / ".tarvel-prefs-sync.json"; });
}

/// What cannot be read counts as never synced.
PrefsVersion read_prefs_sync_state() {
    const auto path = prefs_sync_state_path();
    const auto text = path ? read_text_file(*path).value_or(std::nullopt) : std::nullopt;
    const Json state = parse_json(text.value_or("")).value_or(Json());
    return {text_member(state, kTextMember), text_member(state, kStampMember)};
}

/// Failures are silent: the next sync then decides from the older state.
void write_prefs_sync_state(std::string_view text, std::string_view stamp) {
    const auto path = prefs_sync_state_path();
    if (!path || !create_folders(path->parent_path())) return;
    std::ignore = replace_file(*path, json_text({{kTextMember, text}, {kStampMember, stamp}}));
}

Result<Json> read_answer(Exchange& exchange, std::string_view failure_prefix) {
    const std::string body = TRY(exchange.read_text(failure_prefix));
    return parse_json(body);
}

/// `message`, and where `what` was saved, if it was.
std::string with_kept_text(std::string message, const std::optional<Path>& kept, std::string_view what) {
    if (kept) message += fmt::format("；{}已另存为 {}", what, path_text(*kept));
    return message;
}

/// A local text that was never synced, or was edited since, is saved aside first: the user's words never vanish.
Result<std::string> pull(std::string_view text, std::string_view stamp, const std::optional<std::string>& base_text) {
    std::optional<Path> kept;
    TRY(write_agents_md_block(text, [&](std::string_view replaced) -> Result<void> {
        if (replaced.empty() || replaced == text || replaced == base_text) return {};
        kept = TRY(keep_agents_md_text(replaced, "AGENTS.local-before-sync"));
        return {};
    }));
    write_prefs_sync_state(text, stamp);
    return with_kept_text(fmt::format("已从云端同步 AGENTS.md（{}）", stamp), kept, "本机未同步的 AGENTS.md 内容");
}

/// A server text that this machine has never seen came from another one, which will pull this text over it: it is
/// saved here first.
Result<std::optional<Path>> keep_unseen_remote_text(const PrefsVersion& remote, const PrefsVersion& base,
                                                    std::string_view text) {
    if (!remote.text || remote.text->empty() || remote.text == text || remote.text == base.text) return std::nullopt;
    return keep_agents_md_text(*remote.text, "AGENTS.cloud-before-sync");
}

/// The server replaces the whole of `prefs`, so its other members go back as they came.
Result<std::string> push(std::string_view admin_base, std::string& token, Json prefs, std::string_view text,
                         const std::optional<Path>& kept) {
    if (!prefs.is_object()) prefs = Json::object();
    prefs[kTextMember] = text;
    const auto put = [&](std::string_view bearer) {
        return admin_send({.method = "PUT",
                           .url = net::join_url(admin_base, kPrefsPath),
                           .headers = {net::bearer(bearer), net::json_content_type()},
                           .body = json_text({{"prefs", with_sorted_members(prefs)}})},
                          kPrefsTimeout);
    };
    Exchange exchange = TRY(call_with_refresh(admin_base, token, put));
    if (exchange.has_status(403) && !exchange.repeated) return kSkippedText;
    const Json answer = TRY(read_answer(exchange, "prefs PUT 失败: "));
    write_prefs_sync_state(text, text_member(answer, kStampMember).value_or(""));
    return with_kept_text("已上传本地 AGENTS.md 到云端", kept, "云端原有的 AGENTS.md 内容");
}

Result<std::string> sync_agents_md(std::string_view admin_base) {
    std::string token = TRY(require_nonempty_access_token());
    const auto get = [&](std::string_view bearer) {
        return admin_get(net::join_url(admin_base, kPrefsPath), bearer, kPrefsTimeout);
    };
    Exchange exchange = TRY(call_with_refresh(admin_base, token, get));
    if (exchange.has_status(403)) return kSkippedText;
    const Json answer = TRY(read_answer(exchange, "prefs GET 失败: "));

    const Json& prefs = member_or_null(answer, "prefs");
    const auto trimmed = [](const std::string& text) { return std::string(trim(text)); };
    const PrefsVersion remote{text_member(prefs, kTextMember).transform(trimmed), text_member(answer, kStampMember)};
    const std::string local_text = TRY(read_agents_md_user_text());

    const PrefsVersion base = read_prefs_sync_state();
    const PrefsAction action = decide_prefs_action(local_text, remote, base);
    if (action == PrefsAction::pull) return pull(remote.text.value_or(""), remote.stamp.value_or(""), base.text);
    if (action == PrefsAction::push) {
        const auto kept = TRY(keep_unseen_remote_text(remote, base, local_text));
        return push(admin_base, token, prefs, local_text, kept);
    }
    return "已是最新，无需同步";
}

}  // namespace

Result<std::string> sync_prefs_worker(std::string_view admin_base) {
    auto message = sync_agents_md(admin_base);
    const Json payload = {{"source", "sync_prefs"}};
    if (message) {
        record_activity("config.sync", *message, "ok", payload);
    } else {
        record_activity("config.sync", "同步远程配置", "failed", payload, message.error());
    }
    return message;
}

}  // namespace tarvel
