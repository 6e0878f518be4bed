/*
 * Asks the admin server for a workspace's policy and reads it leniently: a member that does not
 * fit is dropped alone and the rest still counts. `fetch_own_policy` adds the stored token,
 * `fetch_policy` sends a single request, and `read_policy` turns the answer into the record. A
 * failure on the way ends as the empty policy, so a caller cannot tell it from a policy without
 * rules.
 */
#include "account/policy.h"

#include "account/active_workspace.h"
#include "account/admin_request.h"
#include "account/device.h"
#include "account/tokens.h"
#include "base/json_read.h"
#include "base/text.h"

namespace tarvel {
namespace {

// Drops the elements that are not texts and keeps the order of the others: ["a", 5, "b"] gives "a"
// and "b". Anything but an array gives an empty list.
std::vector<std::string> texts_in(const Json& list) {
    std::vector<std::string> texts;
    if (!list.is_array()) return texts;
    for (const Json& element : list) {
        if (auto text = read_json<std::string>(element)) texts.push_back(*std::move(text));
    }
    return texts;
}

std::vector<std::string> trimmed_names_in(const Json& list) {
    std::vector<std::string> names;
    for (const std::string& text : texts_in(list)) {
        if (!is_blank(text)) names.emplace_back(trim(text));
    }
    return names;
}

// A text outside `choices` counts as missing, so a value that this code does not know sets no
// rule.
std::optional<std::string> known_choice(const Json& object, std::string_view key,
                                        std::initializer_list<std::string_view> choices) {
    auto text = text_member(object, key);
    return text && is_one_of(*text, choices) ? text : std::nullopt;
}

}  // namespace

WorkspacePolicy read_policy(const Json& answer, std::optional<std::string_view> workspace) {
    // When a workspace was asked for, an answer that names none is refused as well. When none was
    // asked for, the answer is read whatever workspace it names.
    if (workspace && text_member(answer, "workspace_id") != workspace) return {};
    const Json& rules = member_or_null(answer, "policy");
    // The type of the workspace stands beside "policy" in the answer, and the other members inside
    // it.
    WorkspacePolicy policy{
        .quota_cap_tokens = lenient_member<std::uint64_t>(rules, "quotaCapTokens"),
        .disabled_plugins = texts_in(member_or_null(member_or_null(rules, "marketplace"), "disabledPlugins")),
        .denied_mcp_servers = trimmed_names_in(member_or_null(member_or_null(rules, "mcp"), "deny")),
        .login_method = known_choice(rules, "loginMethod", {"email-magic-link"}),
        .reasoning_effort = known_choice(rules, "reasoning_effort", {"low", "medium", "high", "xhigh", "max"}),
        .workspace_type = text_member(answer, "workspace_type"),
        .pause_auto_update = lenient_member<bool>(rules, "pause_auto_update"),
        .personal_chatgpt = lenient_member<bool>(member_or_null(rules, "features"), "personalChatgpt"),
    };
    // A cap of 0 then reads as no cap, not as a quota of nothing.
    if (policy.quota_cap_tokens == 0U) policy.quota_cap_tokens.reset();
    if (policy.workspace_type == "") policy.workspace_type.reset();
    return policy;
}

WorkspacePolicy fetch_policy(std::string_view admin_base, std::string_view token,
                             std::optional<std::string_view> workspace, Duration timeout) {
    Exchange exchange = admin_send({.url = workspace_url(admin_base, "/api/v1/me/policy", workspace),
                                    .headers = {net::bearer(token), device_id_header()}},
                                   timeout);
    const auto answer = parse_json(exchange.read_text("").value_or(""));
    return answer ? read_policy(*answer, workspace) : WorkspacePolicy();
}

WorkspacePolicy fetch_own_policy(std::string_view admin_base, std::optional<std::string_view> workspace,
                                 Duration timeout) {
    const auto token = require_access_token();
    return token ? fetch_policy(admin_base, *token, workspace, timeout) : WorkspacePolicy();
}

std::vector<std::string> policy_disabled_plugins(std::string_view admin_base) {
    const auto workspace = read_active_workspace();
    // With no active workspace to ask about, no request is sent and no plugin counts as disabled.
    if (!workspace) return {};
    return fetch_own_policy(admin_base, workspace->id, kQuickPolicyTimeout).disabled_plugins;
}

}  // namespace tarvel
