#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Which names are the same model, which model is the default, and how hard each can think.

namespace tarvel {

/// The names of the reasoning levels, by model.
using ReasoningLevels = std::map<std::string, std::vector<std::string>>;

/// "gpt-5-codex" becomes "gpt-5.codex". Other names stay.
std::string normalize_model_name(std::string_view name);

/// Normalised, each once, in the order in which they first occur.
std::vector<std::string> dedupe_catalog_models(const std::vector<std::string>& models);

/// The best of the models that we know, else the first. Nullopt for an empty list.
std::optional<std::string> pick_default_model(const std::vector<std::string>& models);

/// Never empty: a model that is not listed has the four usual levels.
std::vector<std::string> levels_for_model(std::string_view model, const ReasoningLevels& levels);

/// The workspace's default effort for `model` when the model has that level, and else "high".
std::string default_effort_for_model(std::string_view model, const ReasoningLevels& levels,
                                     const std::map<std::string, std::string>& defaults);

}  // namespace tarvel
