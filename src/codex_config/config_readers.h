#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "codex_config/toml_lines.h"

// What `config.toml` says. Text that does not parse says nothing. For any other string, see `toml_string_at`.

namespace tarvel {

/// The root `model`, normalised, when it is still among the `offered` ones.
std::optional<std::string> read_config_model(std::string_view config_text, const std::vector<std::string>& offered);

/// The root `model_reasoning_effort`, when it is "low", "medium", "high", "xhigh" or "max".
std::optional<std::string> read_config_reasoning_effort(std::string_view config_text);

/// By plugin id, for each plugin whose `enabled` is a boolean.
std::map<std::string, bool> read_config_plugin_states(std::string_view config_text);

/// Tells the redaction the secrets that `config_text` holds: the values of keys that name a token, key, password or
/// secret, such as a provider's `experimental_bearer_token`, and all values of `http_headers` and `env` tables, such as
/// those of MCP servers. Lines that do not parse are read alone.
void remember_config_secrets(std::string_view config_text);

/// The file of the Codex home, to look at, once its secrets are remembered. Nullopt when it is missing or cannot be
/// read.
std::optional<std::string> readable_config_text();

/// Reads the file again when it changed since it was last looked at, so that a secret that the user adds while we run
/// is masked in anything written after it. Quick while the file stays as it is.
void learn_changed_config_secrets();

/// The same as lines, of which there are then none.
TomlLines read_config_lines();

/// The token that the last sync wrote into the file of the Codex home.
std::optional<std::string> read_config_bearer_token();

}  // namespace tarvel
