#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/clock.h"
#include "base/json_fwd.h"

namespace tarvel {

/// For a question that the user is waiting on.
inline constexpr Duration kQuickPolicyTimeout = std::chrono::seconds(6);
inline constexpr Duration kDefaultPolicyTimeout = std::chrono::seconds(20);

/// What the organisation has ruled for one workspace. The empty policy restricts nothing.
struct WorkspacePolicy {
    std::optional<std::uint64_t> quota_cap_tokens;  ///< Never zero.
    std::vector<std::string> disabled_plugins;      ///< As sent.
    std::vector<std::string> denied_mcp_servers;    ///< Trimmed, and none of them empty.
    std::optional<std::string> login_method;        ///< Only ever "email-magic-link".
    std::optional<std::string> reasoning_effort;    ///< "low", "medium", "high", "xhigh" or "max".
    std::optional<std::string> workspace_type;      ///< Never empty.
    std::optional<bool> pause_auto_update;
    std::optional<bool> personal_chatgpt;

    bool operator==(const WorkspacePolicy&) const = default;
};

/// The policy in an answer of the admin server. A member of the wrong type counts as missing, and an answer for another
/// workspace than the one asked for as empty.
WorkspacePolicy read_policy(const Json& answer, std::optional<std::string_view> workspace);

/// Never refreshes the tokens. Every failure gives the empty policy.
WorkspacePolicy fetch_policy(std::string_view admin_base, std::string_view token,
                             std::optional<std::string_view> workspace, Duration timeout);

/// `fetch_policy` with the stored access token. Signed out, the policy is empty and nothing is sent.
WorkspacePolicy fetch_own_policy(std::string_view admin_base, std::optional<std::string_view> workspace,
                                 Duration timeout);

/// Of the active workspace.
std::vector<std::string> policy_disabled_plugins(std::string_view admin_base);

}  // namespace tarvel
