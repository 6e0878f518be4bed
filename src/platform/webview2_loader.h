#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/path.h"

// Which WebView2 runtime Microsoft's loader starts, with which user data folder and browser arguments. An IT
// department steers it with variables and group policies: a fixed-version runtime, a preview channel, another data
// folder, a proxy. Without the loader's library beside the program we start the runtime ourselves, and decide as it
// would.

namespace tarvel::webview2 {

/// The first release that has every interface that we use. An older one is passed over.
inline constexpr std::string_view kOldestRuntime = "86.0.616.0";

/// Where the policies live, in either hive; the setting's name follows.
inline constexpr std::string_view kPolicyKey = R"(Software\Policies\Microsoft\Edge\WebView2\)";

enum class Hive { machine, user };

/// A registry value of the two types that settings have.
using SettingData = std::variant<std::string, std::uint32_t>;

/// What the loader reads. Each lookup answers nullopt for what is not there.
struct LoaderSources {
    /// An environment variable. An empty value is a value.
    std::function<std::optional<std::string>(std::string_view name)> variable;
    /// The value named `app` of the key `kPolicyKey` + `setting`, text already expanded.
    std::function<std::optional<SettingData>(Hive, std::string_view setting, std::string_view app)> policy;
    /// The folder that an installed runtime of the channel, identified by its braced id, announces.
    std::function<std::optional<std::string>(Hive, std::string_view channel)> installed_runtime;
    /// The names that policies know this program by: its app user model id, if it has one, and its file's name.
    std::vector<std::string> app_ids;
    Path executable_folder;
};

/// What the program would use of its own.
struct ProgramChoice {
    Path data_folder;
    std::string browser_arguments;
};

/// The number that the runtime's entry is told.
enum class RuntimeKind { installed = 0, fixed_version = 1 };

struct RuntimeLibrary {
    Path path;
    RuntimeKind kind;

    bool operator==(const RuntimeLibrary&) const = default;
};

/// Where a setting was found: an environment variable, or a value of a policy.
struct SettingOrigin {
    /// The policy's hive; none for a variable.
    std::optional<Hive> hive;
    /// The variable's name, or the policy's key below its hive.
    std::string name;
    /// The name of the policy's value: one of the program's ids, or `*`.
    std::string value_name;

    bool operator==(const SettingOrigin&) const = default;
};

/// An administrator's setting that decided which runtime to start, for the user to quote to them when it cannot be.
struct RuntimeSetting {
    enum Which { browser_folder, release_channels } which;
    std::string value;
    SettingOrigin origin;

    bool operator==(const RuntimeSetting&) const = default;
};

struct RuntimeChoice {
    /// To be tried in this order: the first that loads is the runtime. Empty when none is installed.
    std::vector<RuntimeLibrary> libraries;
    Path data_folder;
    std::string browser_arguments;
    /// The setting to name when none of the libraries loads: the browser folder that chose them, or the channel list
    /// that left out every installed runtime.
    std::optional<RuntimeSetting> chosen_by;
    /// The browser folder is the Edge browser's own, which is no runtime of ours to start: nothing is to be loaded.
    bool edge_browser = false;
};

/// Whether Windows reads `text` from a root of its own: a drive (`C:\`), a share (`\\server\share`, also written
/// `//server/share`) or `\\?\`. The standard library's Windows build sees a root only in a drive, and so would take
/// the others to the program's drive. On Linux, where we test, its own absolute paths count too.
bool is_full_path(std::string_view text);

/// What a variable or a policy sets replaces or adds to what the program chose.
RuntimeChoice choose_runtime(const LoaderSources& sources, const ProgramChoice& program);

}  // namespace tarvel::webview2
