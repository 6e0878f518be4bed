#include "codex_config/codex_files.h"

#include <utility>

#include "platform/user_folders.h"

namespace tarvel {
namespace {

std::optional<Path> in_codex_home(std::string_view name) {
    return codex_home_dir().transform([&](const Path& home) { return home / name; });
}

}  // namespace

std::optional<Path> codex_config_path() {
    return in_codex_home("config.toml");
}

std::optional<Path> auth_json_path() {
    return in_codex_home("auth.json");
}

std::optional<Path> agents_md_path() {
    return in_codex_home("AGENTS.md");
}

std::optional<Path> model_catalog_path() {
    return in_codex_home(kCatalogFileName);
}

Result<Path> require_home(std::optional<Path> path) {
    if (!path) return fail(kNoHomeText);
    return *std::move(path);
}

}  // namespace tarvel
