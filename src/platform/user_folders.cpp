#include "platform/user_folders.h"

#include "base/text.h"
#include "platform/environment.h"

namespace tarvel {
namespace {

std::optional<Path> below(const std::optional<Path>& folder, std::string_view name) {
    if (!folder) return std::nullopt;
    return *folder / name;
}

}  // namespace

std::optional<Path> user_home_dir() {
    if (const auto home = env_var("HOME")) return *home;
    return env_var("USERPROFILE");
}

std::optional<Path> codex_home_dir() {
    if (const auto chosen = env_var("CODEX_HOME"); chosen && !is_blank(*chosen)) return *chosen;
    return below(user_home_dir(), ".codex");
}

std::optional<Path> per_user_dir() {
    return below(user_home_dir(), ".tarvel");
}

std::optional<Path> handoff_marker_path() {
    return below(per_user_dir(), "handoff");
}

}  // namespace tarvel
