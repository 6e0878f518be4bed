#include "account/chatgpt_login.h"
#include "account/device.h"
#include "account/handoff.h"
#include "account/policy.h"
#include "account/profile.h"
#include "account/reports.h"
#include "account/tokens.h"
#include "account/usage.h"
#include "account/workspaces.h"
#include "app/commands.h"
#include "app/long_commands.h"
#include "codex_runtime/status.h"
#include "host/background_command.h"
#include "platform/credentials.h"
#include "sync/login_mode.h"

namespace tarvel {
namespace {

/// A row for the credential store, whose commands reject with {"message": text} instead of the bare text.
template <auto Function, class... Keys>
host::Command keychain_command(std::string_view name, Keys... keys) {
    return {name,
            [signature = host::Signature<Function>(name, keys...)](const Json& args, const host::Respond& respond) {
                const auto arguments = signature.read(args);
                if (!arguments) return respond(fail(arguments.error()));
                const host::Answer answer = signature.call(*arguments);
                respond(answer ? answer : std::unexpected(Json{{"message", answer.error()}}));
            },
            {keys...}};
}

Json chatgpt_policy(std::string_view admin_base) {
    return {{"allowed", personal_chatgpt_allowed(admin_base, kQuickPolicyTimeout)}};
}

void report_error(const std::string& message, const std::optional<std::string>& stack,
                  const std::optional<std::string>& kind) {
    post_error_report({message, stack, kind, codex_status().version});
}

}  // namespace

host::Commands account_commands(const WorkerLane& changes) {
    using host::background_command;
    using host::command;
    using host::lane_command;
    using host::on_lane;
    using host::on_worker;
    return {
        reply_command<chatgpt_policy, ReplyShape::reduced>("chatgpt_policy", "chatgpt-policy-result", "adminUrl"),
        background_command<clear_handoff>("clear_handoff"),
        background_command<console_auth_url>("console_auth_url", "adminUrl", "next"),
        background_command<device_identity>("device_identity"),
        reply_command<fetch_feedback_token>("feedback_token", "feedback-token-result", "adminUrl"),
        background_command<get_chatgpt_login>("get_chatgpt_login"),
        reply_command<logged_in_user>("get_logged_in_user", "login-status-result"),
        command<handoff_active>("handoff_active"),
        background_command<handoff_visible>("handoff_visible", "adminUrl"),
        on_lane(changes, keychain_command<delete_choice_entry>("keychain_delete", "key")),
        on_worker(keychain_command<read_credential>("keychain_get", "key")),
        on_lane(changes, keychain_command<set_choice_entry>("keychain_set", "key", "value")),
        reply_command<fetch_workspaces>("list_workspaces", "list-workspaces-result", "adminUrl"),
        reply_command<fetch_me_profile>("me_profile", "me-profile-result", "adminUrl"),
        status_command<fetch_org_quota>("org_quota_status", "org-quota-status", "adminUrl"),
        background_command<policy_disabled_plugins>("policy_disabled_plugins", "adminUrl"),
        silent_command<report_error>("report_error", "message", "stack", "kind"),
        reply_command<post_version_report>("report_version", "version-report-result", "adminUrl"),
        on_lane(changes, keychain_command<store_tokens>("save_tokens", "access", "refresh")),
        lane_command<select_workspace>(changes, "select_workspace", "adminUrl", "workspaceId", "remember"),
    };
}

}  // namespace tarvel
