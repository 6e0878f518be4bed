/*
 * Answers the page's questions about the application and its paths, and binds the event commands
 * straight to `subscribe` and `unsubscribe`. When the page goes, its subscriptions are dropped.
 */
#include "host/application.h"
#include "host/events.h"
#include "host/plugin.h"
#include "host/resource_folder.h"
#include "platform/environment.h"

namespace tarvel::host {
namespace {

std::string name() {
    return context().name;
}

std::string version() {
    return context().version;
}

Result<std::string> resolve_directory(std::string_view directory) {
    // Must come first: the next line takes whatever is not "temp" for "resource".
    if (directory != "resource" && directory != "temp") return fail("unknown directory: {}", directory);
    const Path folder = TRY(directory == "temp" ? private_temp_dir() : resource_folder());
    return path_text(folder);
}

std::string join_paths(const std::vector<std::string>& paths) {
    Path joined;
    for (const std::string& path : paths) joined /= path;
    // Works on the text alone and does not look at the disk: "a", "b" and "../c" join to
    // "a/b/../c", which becomes "a/c" with the platform's separator.
    return path_text(joined.lexically_normal());
}

}  // namespace

Plugin core_plugin() {
    return {
        .commands =
            {
                command<name>("plugin:app|name"),
                command<version>("plugin:app|version"),
                command<subscribe>("plugin:event|listen", "event"),
                command<unsubscribe>("plugin:event|unlisten", "id"),
                command<join_paths>("plugin:path|join", "paths"),
                command<resolve_directory>("plugin:path|resolve_directory", "directory"),
            },
        .on_page_gone = forget_subscriptions,
    };
}

}  // namespace tarvel::host
