/*
 * Answers questions about the process and its surroundings: variables, arguments, executable and
 * standard folders. Variables live in a private map, filled from `environ` at first use and
 * guarded by one lock, and the folder lookups read them through `env_var`. Changes made with
 * `set_env_var` therefore show up in this map but not in `getenv`.
 */
#include "platform/environment.h"

#include <sys/stat.h>

#include <csignal>
#include <mutex>

#include "base/text.h"
#include "platform/files.h"
#include "platform/linux/descriptor.h"
#include "platform/linux/variables.h"

namespace tarvel {
namespace {

using Variables = std::map<std::string, std::string, std::less<>>;

// Held for every use of the map, and callers get copies, so nothing points into it after the lock
// is released.
std::mutex variables_lock;

/// Our own copy: `setenv` is not safe while another thread's library calls `getenv`.
Variables& variables() {
    static Variables copy = [] {
        Variables inherited;
        for (char** entry = environ; *entry != nullptr; ++entry) {
            const std::string_view text = *entry;
            // Splits at the first equals sign: "A=b=c" gives "A" and "b=c". Entries without one
            // are skipped, and of duplicates the first stays.
            if (const auto equals = text.find('='); equals != text.npos) {
                inherited.emplace(text.substr(0, equals), text.substr(equals + 1));
            }
        }
        return inherited;
    }();
    return copy;
}

}  // namespace

Variables all_env_vars() {
    const std::scoped_lock guard(variables_lock);
    return variables();
}

std::optional<std::string> env_var(std::string_view name) {
    const std::scoped_lock guard(variables_lock);
    const auto found = variables().find(name);
    // A value that is not UTF-8 reads as unset here, though `all_env_vars` still returns it.
    if (found == variables().end() || !is_valid_utf8(found->second)) return std::nullopt;
    return found->second;
}

void set_env_var(std::string_view name, std::optional<std::string_view> value) {
    const std::scoped_lock guard(variables_lock);
    if (value) {
        variables()[std::string(name)] = *value;
    } else {
        variables().erase(std::string(name));
    }
}

std::vector<std::string> program_arguments() {
    // A failed read and a missing file both give no arguments.
    const std::string command_line = read_file("/proc/self/cmdline").value_or(std::nullopt).value_or("");
    const auto pieces = split(command_line, '\0');
    std::vector<std::string> arguments;
    // The first piece is the program, and the last is what follows the final terminator.
    for (std::size_t i = 1; i + 1 < pieces.size(); ++i) arguments.push_back(lossy_utf8(pieces[i]));
    return arguments;
}

std::uint32_t process_id() {
    return static_cast<std::uint32_t>(::getpid());
}

Result<Path> executable_path() {
    return read_link("/proc/self/exe");
}

std::string executable_name(std::string_view name) {
    return std::string(name);
}

Result<Path> private_temp_dir() {
    // Everyone may write to the system's folder, so another user could have prepared ours.
    const Path folder = Path(env_var("TMPDIR").value_or("/tmp")) / fmt::format("tarvel-{}", ::getuid());
    // A folder left by an earlier run is fine, so the checks below decide whether it can be used.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return system_failure();
    struct stat status{};
    // `lstat` does not follow a link, so a link in the folder's place fails the folder check.
    if (::lstat(folder.c_str(), &status) != 0) return system_failure();
    // Any right for group or others is refused: 0750 & 0077 leaves 050.
    if (!S_ISDIR(status.st_mode) || status.st_uid != ::getuid() || (status.st_mode & 0077) != 0) {
        return fail("{} is not a private folder", path_text(folder));
    }
    return folder;
}

Result<Path> local_data_dir() {
    return xdg_dir("XDG_DATA_HOME", ".local/share");
}

Result<Path> xdg_dir(std::string_view variable, std::string_view below_home) {
    // Relative values are passed over, so the result does not depend on the working directory.
    if (const auto chosen = env_var(variable); chosen && chosen->starts_with('/')) return *chosen;
    if (const auto home = env_var("HOME"); home && home->starts_with('/')) return Path(*home) / below_home;
    return fail("neither {} nor HOME is set", variable);
}

void prepare_standard_streams() {
    // Writing to a closed pipe then fails with EPIPE instead of ending the process.
    std::signal(SIGPIPE, SIG_IGN);
}

}  // namespace tarvel
