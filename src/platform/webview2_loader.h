#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/path.h"

// Which WebView2 runtime Microsoft's loader starts, and with which user data folder. An IT department steers it with
// variables and group policies: a fixed-version runtime, a preview channel, another data folder. Without the loader's
// library beside the program we start the runtime ourselves, and decide as it would.

namespace tarvel::webview2 {

/// The first release that has every interface that we use. An older one is passed over.
inline constexpr std::string_view kOldestRuntime = "86.0.616.0";

enum class Hive { machine, user };

/// A registry value of the two types that settings have.
using SettingData = std::variant<std::string, std::uint32_t>;

/// What the loader reads. Each lookup answers nullopt for what is not there.
struct LoaderSources {
    /// An environment variable. An empty value is a value.
    std::function<std::optional<std::string>(std::string_view name)> variable;
    /// The value named `app` of the key `Software\Policies\Microsoft\Edge\WebView2\<setting>`.
    std::function<std::optional<SettingData>(Hive, std::string_view setting, std::string_view app)> policy;
    /// The folder that an installed runtime of the channel, identified by its braced id, announces.
    std::function<std::optional<std::string>(Hive, std::string_view channel)> installed_runtime;
    /// The names that policies know this program by: its app user model id, if it has one, and its file's name.
    std::vector<std::string> app_ids;
    Path executable_folder;
};

/// The number that the runtime's entry is told.
enum class RuntimeKind { installed = 0, fixed_version = 1 };

struct RuntimeLibrary {
    Path path;
    RuntimeKind kind;

    bool operator==(const RuntimeLibrary&) const = default;
};

struct RuntimeChoice {
    /// To be tried in this order: the first that loads is the runtime. Empty when none is installed.
    std::vector<RuntimeLibrary> libraries;
    Path data_folder;
};

/// `data_folder` is the program's own choice, which a variable or a policy replaces.
RuntimeChoice choose_runtime(const LoaderSources& sources, const Path& data_folder);

}  // namespace tarvel::webview2
