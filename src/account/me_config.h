#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "account/tokens.h"
#include "base/json_fwd.h"
#include "base/result.h"

namespace tarvel {

/// What the admin server hands a member for one workspace. Its text holds the gateway token: never log or quote it.
struct MeConfig {
    std::string token;     ///< Of the model gateway.
    std::string base_url;  ///< Likewise.
    std::vector<std::string> models;
    std::optional<std::string> workspace_id;
    std::optional<std::string> workspace_plan;
    std::map<std::string, std::vector<std::string>> supported_reasoning_levels;  ///< By model.
    std::map<std::string, std::string> default_reasoning_effort;                 ///< By model.

    static Result<MeConfig> from_json(const Json& json);
};

/// The error quotes no value.
Result<MeConfig> parse_me_config(std::string_view text);

std::string me_config_url(std::string_view admin_base, std::optional<std::string_view> workspace);

/// The configuration of the stored workspace, for a caller that needs nothing else.
Result<MeConfig> fetch_me_config(std::string_view admin_base);

/// The configuration's text for a sync, which also tells the server our device and version.
/// A 401 refreshes `tokens`, once.
Result<std::string> fetch_config(std::string_view admin_base, TokenSnapshot& tokens,
                                 std::optional<std::string_view> workspace);

}  // namespace tarvel
