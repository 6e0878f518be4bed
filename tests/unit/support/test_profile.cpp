/*
 * Swaps a test's environment for one that points into a fresh folder, and puts it back when the
 * object goes. Changes pass through `set_env`, which notes the old value first, so the destructor
 * can undo them from that list.
 */
#include "unit/support/test_profile.h"

#include <ranges>
#include <tuple>

#include "platform/environment.h"
#include "platform/random.h"
#include "platform/replace_file.h"
#include "unit/support/results.h"

namespace tarvel {

TestProfile::TestProfile() : home_(must(private_temp_dir()) / ("用户-" + random_hex(6))) {
    must(create_folders(home_));
    set_env("HOME", path_text(home_));
    set_env("USERPROFILE", path_text(home_));
    set_env("CODEX_HOME", std::nullopt);
    for (const char* name : {"APPDATA", "LOCALAPPDATA", "XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
        set_env(name, path_text(home_ / name));
    }
    for (const char* name :
         {"ALL_PROXY", "all_proxy", "HTTPS_PROXY", "https_proxy", "HTTP_PROXY", "http_proxy", "NO_PROXY", "no_proxy"}) {
        set_env(name, std::nullopt);
    }
}

TestProfile::~TestProfile() {
    // Newest first: a variable set twice has two entries, and the older one, with the value from
    // before the profile, has to be written last.
    for (const auto& [name, value] : replaced_ | std::views::reverse) set_env_var(name, value);
    std::ignore = remove_tree(home_);
}

void TestProfile::set_env(std::string_view name, std::optional<std::string_view> value) {
    // Reads the old value before the next line overwrites it. Nullopt stands for a variable that
    // was not set.
    replaced_.emplace_back(name, env_var(name));
    set_env_var(name, value);
}

void put_file(const Path& path, std::string_view bytes) {
    must(create_folders(path.parent_path()));
    must(replace_file(path, bytes));
}

std::optional<std::string> file_content(const Path& path) {
    return must(read_file(path));
}

}  // namespace tarvel
