/*
 * Reads and changes the stored tokens together with the state that depends on them. A change
 * begins with `begin_session_change`, which takes both session locks in their fixed order and
 * makes older snapshots stale; voice is then interrupted and the BYOK plan invalidated. Long work
 * takes a snapshot at its start and has it checked before it writes, so it cannot write into a
 * session that has replaced its own.
 */
#include "account/tokens.h"

#include "account/credential_keys.h"
#include "account/handoff.h"
#include "account/session_state.h"
#include "account/workspace_plan.h"
#include "platform/credentials.h"

namespace tarvel {
namespace {

/// Both locks, for as long as the tokens are being changed.
struct SessionChange {
    // Members are destroyed in reverse order, so this lock, taken first, is released last.
    PoisonableLock::Guard admission;
    PoisonableLock::Guard selection;
};

Result<SessionChange> begin_session_change() {
    auto admission = TRY(SESSION_ADMISSION_LOCK.lock());
    // Stays raised even if the change fails later, so older snapshots are refused in that case
    // too.
    ++TOKEN_GENERATION;
    auto selection = TRY(WORKSPACE_SELECTION_LOCK.lock());
    return SessionChange{std::move(admission), std::move(selection)};
}

// Leaves no mixed pair behind when the second write fails. With A1 and R1 stored and A2 and R2 to
// come, a failure to write R2 puts A1 back; if that fails as well, or A1 could not be read, A2 is
// deleted.
Result<void> write_token_pair(std::string_view access, std::string_view refresh) {
    const auto old_access = read_credential(kAccessTokenKey).value_or(std::nullopt);
    TRY(write_credential(kAccessTokenKey, access));
    auto written = write_credential(kRefreshTokenKey, refresh);
    if (written) return {};
    // The refresh token that stayed may be another account's.
    const bool restored = old_access && write_credential(kAccessTokenKey, *old_access);
    if (!restored) std::ignore = delete_credential(kAccessTokenKey);
    return written;
}

}  // namespace

Result<std::string> require_access_token(std::string_view missing_text) {
    const auto token = TRY(read_credential(kAccessTokenKey));
    if (!token) return fail(missing_text);
    return *token;
}

Result<std::string> require_nonempty_access_token() {
    std::string token = TRY(require_access_token(kSignedOutText));
    // An entry that is there but empty counts as signed out.
    if (token.empty()) return fail(kSignedOutText);
    return token;
}

Result<void> store_tokens(std::string_view access, std::string_view refresh) {
    const auto change = TRY(begin_session_change());
    // Done before the write, so if voice cannot be stopped the old tokens stay.
    TRY(interrupt_voice());
    TRY(write_token_pair(access, refresh));
    // The id may be that of the previous user. Until a new one is stored, `logged_in_user` answers
    // "signed-in".
    std::ignore = delete_credential(kUserIdKey);
    invalidate_byok_plan();
    // Reached only once the tokens are stored, so a failed sign-in leaves the marker alone.
    // `change` holds the selection lock that this needs.
    remove_handoff_marker();
    return {};
}

Result<void> write_token_entry(std::string_view key, std::string_view value) {
    const auto change = TRY(begin_session_change());
    TRY(interrupt_voice());
    invalidate_byok_plan();
    return write_credential(key, value);
}

Result<void> delete_token_entry(std::string_view key) {
    const auto change = TRY(begin_session_change());
    // Deleted before voice is stopped, the reverse of a write, so that a failing stop cannot keep
    // the token in the store.
    auto deleted = delete_credential(key);
    TRY(interrupt_voice());
    invalidate_byok_plan();
    return deleted;
}

Result<TokenSnapshot> snapshot_tokens() {
    const auto admission = TRY(SESSION_ADMISSION_LOCK.lock());
    // A missing refresh token is accepted and kept as nullopt; only the access token is required.
    auto refresh = TRY(read_credential(kRefreshTokenKey));
    auto access = TRY(require_access_token("未登录：缺 access token"));
    return TokenSnapshot{std::move(access), std::move(refresh), TOKEN_GENERATION};
}

// Takes no lock, so hold `SESSION_ADMISSION_LOCK` over the check and the write that relies on it.
// The refresh token is compared as well because a refresh replaces it without raising the
// generation.
Result<void> check_token_snapshot(const TokenSnapshot& snapshot) {
    const auto refresh = TRY(read_credential(kRefreshTokenKey));
    if (snapshot.generation != TOKEN_GENERATION || snapshot.refresh_token != refresh) return fail(kSessionChangedText);
    return {};
}

}  // namespace tarvel
