#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "codex_config/edit_config.h"
#include "codex_config/models.h"
#include "platform/path.h"

namespace tarvel {

/// The plugin marketplace that Codex keeps in `.tmp/plugins` of its home.
struct LocalMarketplace {
    std::string name;
    Path root;
    std::vector<std::string> plugins;
};

/// What `config.toml` needs to know of this machine.
struct MachineFacts {
    std::optional<Path> user_home;
    std::vector<Path> trusted_folders;
    std::optional<Path> automation_program;
    bool has_codex_home_variable = false;
};

/// Looks them up in the environment and on the disk.
MachineFacts machine_facts();

/// All that goes into `config.toml` besides its old text.
struct ConfigInputs {
    std::string base_url;
    std::string token;
    std::vector<std::string> models;
    std::string default_model;  ///< Written when the file's model is not among `models`.
    Path catalog_path;
    ReasoningLevels supported_reasoning_levels;
    std::map<std::string, std::string> default_reasoning_effort;
    std::optional<std::string> policy_effort;  ///< Overrides every choice of the user.
    std::optional<std::string> codex_version;  ///< Decides on standalone web search.
    std::optional<LocalMarketplace> local_marketplace;
    std::vector<std::string> disabled_plugins;
    std::optional<Path> curated_marketplace;
    std::optional<std::string> channel_comment;  ///< `byok_channel_comment`, when the provider is a personal channel.
    /// The MCP servers that the workspace's policy keeps from Codex. Without a policy, none is withheld or given back.
    std::optional<std::vector<std::string>> denied_mcp_servers;
    MachineFacts machine;
};

/// Our blocks around the user's part of `old_text`. Composing the result again changes no byte.
/// Its only failure is a refusal, of a text that would not parse.
EditResult<std::string> compose_config(std::string_view old_text, const ConfigInputs& inputs);

}  // namespace tarvel
