/*
 * Decides which plugin commands, programs and addresses the page may use. `is_granted` looks a
 * command's name up in `kGrants`, whereas the two scope checks judge the program to start or the
 * address to open. They keep no state, so they can be called in any order.
 */
#include "host/access.h"

#include <algorithm>
#include <array>

#include "base/text.h"

namespace tarvel::host {
namespace {

// `operations` is one string with a blank between the names, which `is_granted` splits again.
// Where a row runs on into another literal, the earlier one needs its closing blank: without it,
// "read_text_file_lines_next" and "write_text_file" would fuse into one name, and both would be
// refused.
struct Grant {
    std::string_view module;
    std::string_view operations;
};

// The file operations may touch any path. A granted operation that no page uses is not built, and is "not found".
constexpr auto kGrants = std::to_array<Grant>({
    {"app",
     "version name identifier bundle_type register_listener remove_listener supports_multiple_windows host_version"},
    {"autostart", "enable disable is_enabled"},
    {"deep-link", "get_current"},
    {"dialog", "message open save"},
    {"event", "emit emit_to listen unlisten"},
    {"fs",
     "copy_file exists mkdir read_dir read_file read_text_file read_text_file_lines read_text_file_lines_next "
     "write_text_file scope-app-index scope-app-recursive"},
    {"image", "new from_bytes from_path rgba size"},
    {"menu",
     "new append prepend insert remove remove_at items get popup create_default set_as_app_menu set_as_window_menu "
     "text set_text is_enabled set_enabled set_accelerator set_as_windows_menu_for_nsapp set_as_help_menu_for_nsapp "
     "is_checked set_checked set_icon"},
    {"opener", "open_url reveal_item_in_dir"},
    {"path", "resolve_directory resolve normalize join dirname extname basename is_absolute"},
    {"process", "exit restart"},
    {"resources", "close"},
    {"shell", "spawn stdin_write kill"},
    {"tray",
     "new get_by_id remove_by_id set_icon set_menu set_tooltip set_title set_visible set_temp_dir_path "
     "set_icon_as_template set_icon_with_as_template set_show_menu_on_left_click"},
    {"updater", "check download install download_and_install not_installed"},
    {"webview", "get_all_webviews webview_position webview_size internal_toggle_devtools"},
    {"window",
     "get_all_windows scale_factor inner_position outer_position inner_size outer_size is_fullscreen is_minimized "
     "is_maximized is_focused is_decorated is_resizable is_maximizable is_minimizable is_closable is_visible "
     "is_enabled title current_monitor primary_monitor monitor_from_point available_monitors cursor_position theme "
     "is_always_on_top activity_name scene_identifier internal_toggle_maximize"},
});

constexpr auto kOpenablePrefixes = std::to_array<std::string_view>({"mailto:", "tel:", "http://", "https://"});

}  // namespace

bool is_granted(std::string_view command) {
    const auto key = strip_prefix(command, "plugin:");
    if (!key) return true;
    const auto names = split(*key, '|');
    const auto* const grant = std::ranges::find(kGrants, names[0], &Grant::module);
    // "plugin:fs|read_file" gives "fs" and "read_file", which match a row. "plugin:fs" has one
    // part and "plugin:fs|read_file|x" has three, so both are refused. The count and the row are
    // tested first because `names[1]` and `grant->operations` can be read only once those tests
    // hold.
    return names.size() == 2 && grant != kGrants.end() && is_one_of(names[1], split(grant->operations, ' '));
}

Result<void> check_spawn_scope(std::string_view program, bool sidecar) {
    // Both conditions have to hold: the same name without the sidecar flag is refused.
    if (sidecar && program == "binaries/codex") return {};
    return fail("program not allowed on the configured shell scope: {}", program);
}

Result<void> check_opener_scope(std::string_view url) {
    if (std::ranges::any_of(kOpenablePrefixes, [&](std::string_view prefix) { return url.starts_with(prefix); })) {
        return {};
    }
    return fail("Not allowed to open url {}", url);
}

}  // namespace tarvel::host
