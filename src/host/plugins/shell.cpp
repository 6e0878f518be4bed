/*
 * Lets the page start shipped programs, then write to them or kill them by process id. `spawn`
 * enters each child in `children`, where the other commands look it up. When the page goes, the
 * table is emptied and its children are killed.
 */
#include <map>

#include "host/access.h"
#include "host/plugin.h"
#include "host/plugins/page_child.h"
#include "host/resource_folder.h"

namespace tarvel::host {
namespace {

using Variables = std::map<std::string, std::string>;

/// The only processes that the page can write to or kill. Main thread only.
std::map<std::uint32_t, std::shared_ptr<PageChild>> children;

Result<std::uint32_t> spawn(std::string_view program, std::optional<bool> sidecar, const std::vector<std::string>& args,
                            const std::optional<std::string>& working_folder, const std::optional<Variables>& env,
                            std::uint64_t channel) {
    TRY(check_spawn_scope(program, sidecar.value_or(false)));
    // Only the file name counts: "tools/worker" is sought as "worker" beside the executable,
    // whatever folder the page gave.
    const Path executable = TRY(sidecar_path(path_text(Path(program).filename())));
    Launch launch{.program = executable, .args = args, .working_folder = working_folder};
    if (env) launch.env.insert(env->begin(), env->end());

    const auto child = TRY(PageChild::start(launch, channel));
    // Ended children are cleared only here, so until the next start the table may still hold some.
    // That is why `write_to_child` asks `has_ended` as well.
    std::erase_if(children, [](const auto& entry) { return entry.second->has_ended(); });
    // Assigned, not inserted, because the system may give an old id to a new process, which must
    // then replace the old entry.
    children[child->pid()] = child;
    return child->pid();
}

Result<void> write_to_child(std::uint32_t pid, const std::string& text) {
    const auto found = children.find(pid);
    if (found == children.end() || found->second->has_ended()) return fail("no running child has the id {}", pid);
    // Only queues the text. A write that fails later is reported on the child's channel as
    // "error", not by this command.
    found->second->write(text);
    return {};
}

void kill_child(std::uint32_t pid) {
    // An unknown id is passed over silently, unlike in `write_to_child`.
    if (const auto found = children.find(pid); found != children.end()) found->second->kill();
}

void abandon_children() {
    for (const auto& [pid, child] : std::exchange(children, {})) child->abandon();
}

}  // namespace

Plugin shell_plugin() {
    return {
        .commands =
            {
                command<spawn>("plugin:shell|spawn", "program", "sidecar", "args", "cwd", "env", "channel"),
                command<write_to_child>("plugin:shell|stdin_write", "pid", "text"),
                command<kill_child>("plugin:shell|kill", "pid"),
            },
        .on_page_gone = abandon_children,
    };
}

}  // namespace tarvel::host
