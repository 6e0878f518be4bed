#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"

// The access token and the refresh token of the admin server. Each change stops the voice sidecar, and makes work that
// began with the old tokens discard its result.

namespace tarvel {

inline constexpr std::string_view kSignedOutText = "未登录";
inline constexpr std::string_view kNoAccessTokenText = "未登录：缺少 access token";
inline constexpr std::string_view kSessionChangedText = "会话已变化，已丢弃过期的 refresh 响应";

/// The stored access token. None is the error `missing_text`.
Result<std::string> require_access_token(std::string_view missing_text = kNoAccessTokenText);

/// The stored access token. None, and an empty one too, is the error `kSignedOutText`.
Result<std::string> require_nonempty_access_token();

/// Begins a session, and ends a hand-off. A failure never leaves the new access token beside the old refresh token.
Result<void> store_tokens(std::string_view access, std::string_view refresh);

/// `key` is that of one of the two tokens.
Result<void> write_token_entry(std::string_view key, std::string_view value);

/// The token goes even when the voice sidecar cannot be stopped.
Result<void> delete_token_entry(std::string_view key);

/// The session's tokens as they were at one moment.
struct TokenSnapshot {
    std::string access_token;
    std::optional<std::string> refresh_token;
    std::uint64_t generation = 0;
};

/// Fails when no access token is stored.
Result<TokenSnapshot> snapshot_tokens();

/// Fails with `kSessionChangedText` after any sign-in, sign-out or refresh that `snapshot` has not seen.
/// The caller holds `SESSION_ADMISSION_LOCK`.
Result<void> check_token_snapshot(const TokenSnapshot& snapshot);

}  // namespace tarvel
