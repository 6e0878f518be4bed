// The small plug-ins, each one or two steps from the page to the desktop.

#include "host/access.h"
#include "host/application.h"
#include "host/deep_links.h"
#include "host/plugin.h"
#include "platform/dialogs.h"
#include "platform/environment.h"
#include "platform/opener.h"

namespace tarvel::host {
namespace {

// These links came with this process's own launch. Those of a second launch arrive through
// `announce_deep_links` instead.
std::optional<std::vector<std::string>> start_up_links() {
    auto links = deep_links_in(program_arguments());
    // No link is answered as no value, not as an empty list.
    if (links.empty()) return std::nullopt;
    return links;
}

// Adds only the reading from JSON, so that a list of filters can be a command's argument. It has
// no fields of its own, so copying one into a plain `FileFilter` loses nothing.
struct FilterArgument : FileFilter {
    static Result<FilterArgument> from_json(const Json& json) {
        FilterArgument filter;
        TRY(read_into(filter.name, json, "name"));
        TRY(read_into(filter.extensions, json, "extensions"));
        return filter;
    }
};

// Only asks for a path and answers with it; nothing is written here. Without a choice the page
// gets no value, not an error.
std::optional<std::string> save_dialog(const std::optional<std::string>& title,
                                       const std::optional<std::string>& suggestion,
                                       const std::optional<std::vector<FilterArgument>>& filters) {
    SaveDialog dialog{.title = title, .suggestion = suggestion};
    // Absent filters leave the dialog's own list as it is.
    if (filters) dialog.filters.assign(filters->begin(), filters->end());
    const auto chosen = ask_save_path(dialog);
    if (!chosen) return std::nullopt;
    return path_text(*chosen);
}

Result<void> open_url(std::string_view url) {
    // Must stay ahead of the opening: a refusal returns here, and the system never gets the URL.
    TRY(check_opener_scope(url));
    return open_with_system(url);
}

}  // namespace

Plugin deep_link_plugin() {
    return {.commands = {command<start_up_links>("plugin:deep-link|get_current")}};
}

Plugin dialog_plugin() {
    // The names follow the order of the parameters, so "defaultPath" fills `suggestion`.
    return {.commands = {command<save_dialog>("plugin:dialog|save", "title", "defaultPath", "filters")}};
}

Plugin opener_plugin() {
    return {.commands = {command<open_url>("plugin:opener|open_url", "url")}};
}

Plugin process_plugin() {
    return {.commands = {command<request_exit>("plugin:process|exit", "code"),
                         command<request_restart>("plugin:process|restart")}};
}

}  // namespace tarvel::host
