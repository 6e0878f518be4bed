#pragma once

#include <optional>
#include <string>

#include "history/json_view.h"

// Which provider served a turn, and at which address.

namespace tarvel {

/// The provider's id that `settings` names, trimmed and in lower case. Nullopt unless it is a plain, short word.
std::optional<std::string> rollout_model_provider(const JsonView& settings);

/// The address that `settings` names, reduced by `sanitize_url`.
std::optional<std::string> rollout_endpoint(const JsonView& settings);

/// Where our own provider leads by `config_text`, else the built-in gateway.
std::string managed_endpoint(std::string_view config_text);

/// The address to report for a rollout that names only its provider. Nullopt for one that we do not know.
std::optional<std::string> provider_endpoint(std::string_view provider, std::string_view managed_endpoint);

}  // namespace tarvel
