#pragma once

#include <optional>
#include <string_view>

#include "base/result.h"
#include "platform/path.h"

// Where Codex's files are. Nothing here touches the disk, and nullopt means that there is no Codex home.

namespace tarvel {

inline constexpr std::string_view kNoHomeText = "无法解析 HOME";

/// The id under which `config.toml` knows our model provider.
inline constexpr std::string_view kManagedProvider = "tarvel";

/// Our model catalog, in the Codex home. The clean-up removes it.
inline constexpr std::string_view kCatalogFileName = "tarvel-model-catalog.json";

std::optional<Path> codex_config_path();
std::optional<Path> auth_json_path();
std::optional<Path> agents_md_path();
std::optional<Path> model_catalog_path();

/// `path`, or the error `kNoHomeText`.
Result<Path> require_home(std::optional<Path> path);

}  // namespace tarvel
