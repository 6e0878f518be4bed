#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/result.h"

namespace tarvel {

inline constexpr int kInitializeId = 1;
inline constexpr int kSkillsListId = 2;

/// A skill that Codex loads.
struct RuntimeSkill {
    std::string name;
    std::string path;  ///< As Codex spells it, with either kind of slash.
    bool enabled;

    bool operator==(const RuntimeSkill&) const = default;
};

using InitializeReply = Result<void>;
using SkillsReply = Result<std::vector<RuntimeSkill>>;  ///< Ordered by path.
using AppServerReply = std::variant<InitializeReply, SkillsReply>;

/// The reply in a line of the app server's output. Nullopt for everything else that it prints.
std::optional<AppServerReply> parse_app_server_reply(std::string_view line);

}  // namespace tarvel
