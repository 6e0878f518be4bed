/*
 * Runs a request to the admin server and, on a 401, refreshes the tokens and runs it once more. A
 * refresh has three steps: `prepare_refresh` notes the session under `SESSION_ADMISSION_LOCK`,
 * `post_token_refresh` asks the server without that lock, and `commit_refresh` takes it again and
 * stores the new pair only if the session is still the one noted. The two public functions differ
 * in whether the refresh is tied to the caller's snapshot or takes the session stored at that
 * moment.
 */
#include "account/token_refresh.h"

#include <vector>

#include "account/credential_keys.h"
#include "account/device.h"
#include "account/session_state.h"
#include "account/workspace_plan.h"
#include "activity/activity_log.h"
#include "base/json_read.h"
#include "base/text.h"
#include "host/events.h"
#include "platform/credentials.h"

namespace tarvel {
namespace {

struct RefreshResponse {
    std::string access;
    std::string refresh;

    static Result<RefreshResponse> from_json(const Json& json) {
        RefreshResponse response;
        TRY(read_into(response.access, json, "access"));
        TRY(read_into(response.refresh, json, "refresh"));
        return response;
    }
};

/// The new tokens, or nullopt when the server has revoked the sign-in.
using RefreshOutcome = Result<std::optional<RefreshResponse>>;

/// The session that is about to be refreshed, which must be `expected` if that is given.
Result<TokenSnapshot> prepare_refresh(const TokenSnapshot* expected) {
    const auto admission = TRY(SESSION_ADMISSION_LOCK.lock());
    auto refresh = TRY(read_credential(kRefreshTokenKey));
    if (!refresh) return fail("access 过期且无 refresh，请重新登录");
    if (expected) TRY(check_token_snapshot(*expected));
    // `refresh_tokens` dereferences the refresh token, which is set from here on. The access token
    // stays empty, as `check_token_snapshot` does not compare it.
    return TokenSnapshot{.refresh_token = std::move(refresh), .generation = TOKEN_GENERATION};
}

RefreshOutcome post_token_refresh(std::string_view admin_base, std::string_view refresh_token) {
    Exchange exchange = admin_send({.method = "POST",
                                    .url = net::join_url(admin_base, "/api/v1/auth/refresh"),
                                    .headers = {net::json_content_type(), device_id_header()},
                                    .body = json_text({{"refresh", refresh_token}})},
                                   kDefaultAdminTimeout);
    // Only a 401 means that the sign-in is revoked. Other failures become errors below and leave
    // the user signed in.
    if (exchange.has_status(401)) return std::nullopt;
    const std::string body = TRY(exchange.read_text("refresh 失败（请重新登录）: "));
    return prefixed("refresh 响应解析失败: ", parse_json_record<RefreshResponse>(body, {"access", "refresh"}));
}

/// Signs out as far as it can, whatever fails on the way. The caller holds `SESSION_ADMISSION_LOCK`.
Result<void> handle_session_revoked() {
    // Raised before the first step that can fail, so that work from the old session is refused
    // even if the clean-up stops early.
    ++TOKEN_GENERATION;
    const auto selection = TRY(WORKSPACE_SELECTION_LOCK.lock());
    std::vector<std::string> failures;
    const auto note = [&](const Result<void>& step) {
        if (!step) failures.push_back(step.error());
    };
    // A failed step is noted and the next one still runs, so one entry that cannot be deleted does
    // not keep the others.
    for (const auto key : {kAccessTokenKey, kRefreshTokenKey, kUserIdKey}) note(delete_credential(key));
    note(interrupt_voice());
    invalidate_byok_plan();

    record_activity("auth.session", "会话已在服务器端撤销", failures.empty() ? "ok" : "failed",
                    {{"source", "refresh-revoked"}});
    // Sent after a failed clean-up too, and while both session locks are still held.
    host::emit_event("session-revoked", {{"reason", "refresh-revoked"}});
    if (!failures.empty()) return fail("SESSION_REVOKED：会话已撤销，本机清理失败：{}", join(failures, "; "));
    return {};
}

Result<TokenSnapshot> commit_refresh(const RefreshOutcome& outcome, const TokenSnapshot& prepared) {
    const auto admission = TRY(SESSION_ADMISSION_LOCK.lock());
    // This comes before the outcome is looked at, because a late 401 must not sign out a newer
    // session. If the refresh was prepared at generation 7 and a sign-in has raised it to 8, the
    // check fails here and the answer is dropped, whatever it was.
    TRY(check_token_snapshot(prepared));
    const auto tokens = TRY(outcome);
    if (!tokens) {
        TRY(handle_session_revoked());
        // An error even after a complete clean-up, so that the request is not repeated without a
        // session.
        return fail("SESSION_REVOKED：登录已在服务器端撤销，本机已自动登出，请重新登录");
    }
    // `TOKEN_GENERATION` is not raised, since the user stays signed in. Older snapshots still fail
    // their check if the refresh token has changed.
    TRY(write_credential(kAccessTokenKey, tokens->access));
    TRY(write_credential(kRefreshTokenKey, tokens->refresh));
    // Read back, so that the snapshot holds exactly what later checks will read from the store and
    // compare.
    auto stored_refresh = TRY(read_credential(kRefreshTokenKey));
    return TokenSnapshot{tokens->access, std::move(stored_refresh), TOKEN_GENERATION};
}

Result<TokenSnapshot> refresh_tokens(std::string_view admin_base, const TokenSnapshot* expected) {
    const TokenSnapshot prepared = TRY(prepare_refresh(expected));
    // The request is an argument, so it has ended before `commit_refresh` takes the lock.
    return commit_refresh(post_token_refresh(admin_base, *prepared.refresh_token), prepared);
}

/// `renew` refreshes the tokens, and with them what `token` refers to.
Result<Exchange> call_and_repeat(const AdminCall& call, const std::string& token,
                                 const std::function<Result<void>()>& renew) {
    if (Exchange first = call(token); !first.has_status(401)) return first;
    TRY(renew());
    // A second 401 is not refreshed again but handed back. The mark lets a caller such as
    // `fetch_me_profile` tell a repeat from a first answer.
    return Exchange{call(token).answer, true};
}

}  // namespace

Result<Exchange> call_with_refresh(std::string_view admin_base, std::string& token, const AdminCall& call) {
    return call_and_repeat(call, token, [&]() -> Result<void> {
        const TokenSnapshot refreshed = TRY(refresh_tokens(admin_base, nullptr));
        token = refreshed.access_token;
        return {};
    });
}

Result<Exchange> call_with_refresh(std::string_view admin_base, TokenSnapshot& snapshot, const AdminCall& call) {
    return call_and_repeat(call, snapshot.access_token, [&]() -> Result<void> {
        // If the refresh fails, `snapshot` keeps its old value.
        snapshot = TRY(refresh_tokens(admin_base, &snapshot));
        return {};
    });
}

}  // namespace tarvel
