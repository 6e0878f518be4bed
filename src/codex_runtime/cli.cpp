#include "codex_runtime/cli.h"

#include <mutex>
#include <tuple>

#include "base/text.h"
#include "codex_runtime/store_app.h"
#include "codex_runtime/system_tools.h"
#include "platform/environment.h"
#include "platform/replace_file.h"

namespace tarvel {
namespace {

std::optional<Path> agent_on_search_path() {
    for (const std::string_view name : {"codex.exe", "codex"}) {
        const auto paths = paths_of_program(name);
        if (paths.empty()) continue;
        if (is_store_path(paths.front())) break;
        return Path(paths.front());
    }
    return std::nullopt;
}

/// Deletes the copies made from earlier packages.
void prune_codex_cli_cache(const Path& dir, const Path& keep) {
    for (const FolderEntry& entry : list_folder(dir).value_or(std::vector<FolderEntry>())) {
        const bool is_program = equals_ignoring_ascii_case(path_text(entry.path.extension()), ".exe");
        if (is_program && entry.kind == FileKind::file && entry.path != keep) std::ignore = remove_path(entry.path);
    }
}

Result<void> ensure_cached_copy(const Path& copy, const Path& original) {
    // One at a time: a second copy could not be renamed over a first that is already running.
    static std::mutex copying;
    const std::scoped_lock lock(copying);

    TRY(create_folders(copy.parent_path()));
    prune_codex_cli_cache(copy.parent_path(), copy);
    if (path_exists(copy)) return {};
    return replace_with_copy(copy, original);
}

std::optional<Path> copy_of_store_agent() {
    const auto package = codex_store_install_location();
    const auto cache = local_cache_dir();
    if (!package || !package->has_filename() || !cache) return std::nullopt;

    // The package folder's name holds its version, so an update gets a copy of its own.
    const Path copy = *cache / "codex-cli-cache" / (path_text(package->filename()) + ".exe");
    const Path original = *package / "app" / "resources" / "codex.exe";
    if (!path_exists(original) || !ensure_cached_copy(copy, original)) return std::nullopt;
    return copy;
}

}  // namespace

std::optional<Path> find_codex_cli() {
    return agent_on_search_path().or_else(copy_of_store_agent);
}

std::optional<Path> local_cache_dir() {
    const Path local_app_data = env_var("LOCALAPPDATA").value_or("");
    if (!local_app_data.is_absolute()) return std::nullopt;
    return local_app_data / "tarvel";
}

}  // namespace tarvel
