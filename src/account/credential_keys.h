#pragma once

#include <string_view>

// The entries of the signed-in state. Read them with `read_credential`, but change them only through
// `account/keychain.h` and `account/tokens.h`, which tell the work that depends on them.

namespace tarvel {

inline constexpr std::string_view kAccessTokenKey = "access_token";
inline constexpr std::string_view kRefreshTokenKey = "refresh_token";
inline constexpr std::string_view kUserIdKey = "user_id";
inline constexpr std::string_view kActiveWorkspaceKey = "active_workspace";
inline constexpr std::string_view kChatgptLoginModeKey = "chatgpt_login_mode";
inline constexpr std::string_view kDeviceIdKey = "device_id";

}  // namespace tarvel
