#include "platform/linux/spawn.h"

#include <fcntl.h>
#include <spawn.h>

#include <csignal>

#include "base/text.h"
#include "platform/environment.h"
#include "platform/files.h"
#include "platform/linux/variables.h"

namespace tarvel {
namespace {

/// `posix_spawnp` would search the `PATH` that we inherited, not the one that `set_env_var` has left.
Result<Path> find_program(const Path& program) {
    if (program.has_parent_path()) return program;
    const std::string search_path = env_var("PATH").value_or("");
    for (const std::string_view folder : split(search_path, ':')) {
        const Path candidate = Path(folder) / program;
        if (candidate.is_absolute() && is_file(candidate) && ::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return system_failure(ENOENT);
}

std::vector<std::string> environment_of(const Launch& launch) {
    auto variables = all_env_vars();
    for (const auto& [name, value] : launch.env) {
        if (value) {
            variables[name] = *value;
        } else {
            variables.erase(name);
        }
    }
    std::vector<std::string> entries;
    entries.reserve(variables.size());
    for (const auto& [name, value] : variables) entries.push_back(fmt::format("{}={}", name, value));
    return entries;
}

Result<std::vector<char*>> null_terminated(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) {
        if (text.contains('\0')) return system_failure(EINVAL);
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

void set_up_files(posix_spawn_file_actions_t& actions, const Launch& launch, const std::array<Descriptor, 3>& streams) {
    int number = 0;
    for (const Descriptor& stream : streams) {
        if (stream) {
            posix_spawn_file_actions_adddup2(&actions, stream.get(), number++);
        } else {
            posix_spawn_file_actions_addopen(&actions, number++, "/dev/null", O_RDWR, 0);
        }
    }
    posix_spawn_file_actions_addclosefrom_np(&actions, number);
    if (launch.working_folder) posix_spawn_file_actions_addchdir_np(&actions, launch.working_folder->c_str());
}

void set_up_attributes(posix_spawnattr_t& attributes, Session session) {
    // We ignore this signal, and the child would inherit that.
    sigset_t restored;
    sigemptyset(&restored);
    sigaddset(&restored, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &restored);
    const int flags = POSIX_SPAWN_SETSIGDEF | (session == Session::its_own ? POSIX_SPAWN_SETSID : 0);
    posix_spawnattr_setflags(&attributes, static_cast<short>(flags));
}

}  // namespace

Result<pid_t> spawn(const Launch& launch, const std::array<Descriptor, 3>& streams, Session session) {
    const Path program = TRY(find_program(launch.program));
    std::vector<std::string> arguments = launch.args;
    arguments.insert(arguments.begin(), program.native());
    std::vector<std::string> environment = environment_of(launch);
    const auto argv = TRY(null_terminated(arguments));
    const auto envp = TRY(null_terminated(environment));

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    set_up_files(actions, launch, streams);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    set_up_attributes(attributes, session);

    pid_t pid = 0;
    const int error = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) return system_failure(error);
    return pid;
}

}  // namespace tarvel
