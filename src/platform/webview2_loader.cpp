#include "platform/webview2_loader.h"

#include <array>

#include "base/text.h"
#include "base/version.h"

namespace tarvel::webview2 {
namespace {

/// Stable, beta, dev and canary: the numbers that `ReleaseChannels` lists.
constexpr std::array<std::string_view, 4> kChannels = {
    "{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}",
    "{2CD8A007-E189-409D-A2C8-9AF4EF3C72AA}",
    "{0D50BFEC-CD6A-4F9A-964C-C7416E3ACB10}",
    "{65C35B14-6C1D-4122-AC46-7148CC9D6497}",
};

enum class Kind { text, number };

struct Setting {
    std::string_view variable;
    std::string_view policy;
    Kind kind = Kind::text;
    /// Whether the policy's value `*`, for every program, counts.
    bool for_every_program = true;
};

constexpr Setting kBrowserFolder{"WEBVIEW2_BROWSER_EXECUTABLE_FOLDER", "BrowserExecutableFolder"};
constexpr Setting kUserDataFolder{"WEBVIEW2_USER_DATA_FOLDER", "UserDataFolder", Kind::text, false};
constexpr Setting kReleaseChannels{"WEBVIEW2_RELEASE_CHANNELS", "ReleaseChannels"};
constexpr Setting kChannelSearchKind{"WEBVIEW2_CHANNEL_SEARCH_KIND", "ChannelSearchKind", Kind::number};
constexpr Setting kChannelPreference{"WEBVIEW2_RELEASE_CHANNEL_PREFERENCE", "ReleaseChannelPreference", Kind::number};

/// The variable, else the machine's policy, else the user's: the first that exists wins.
std::optional<SettingData> setting_value(const LoaderSources& sources, const Setting& setting) {
    if (auto value = sources.variable(setting.variable)) return *value;
    std::vector<std::string_view> apps(sources.app_ids.begin(), sources.app_ids.end());
    if (setting.for_every_program) apps.emplace_back("*");
    for (const Hive hive : {Hive::machine, Hive::user}) {
        for (const std::string_view app : apps) {
            auto value = sources.policy(hive, setting.policy, app);
            const bool usable = value && (setting.kind == Kind::number || std::holds_alternative<std::string>(*value));
            if (usable) return value;
        }
    }
    return std::nullopt;
}

std::optional<std::string> text_setting(const LoaderSources& sources, const Setting& setting) {
    return setting_value(sources, setting).transform([](const SettingData& value) { return std::get<0>(value); });
}

std::uint32_t number_setting(const LoaderSources& sources, const Setting& setting) {
    const auto value = setting_value(sources, setting);
    if (!value) return 0;
    if (const auto* number = std::get_if<std::uint32_t>(&*value)) return *number;
    return parse_integer<std::uint32_t>(trim(std::get<std::string>(*value))).value_or(0);
}

Path library_in(const Path& folder) {
    return folder / "EBWebView" / "x64" / "EmbeddedBrowserWebView.dll";
}

/// A comma-separated list of channel numbers, in which one that is not known counts as stable.
std::array<bool, kChannels.size()> allowed_channels(const std::optional<std::string>& listed) {
    std::array<bool, kChannels.size()> allowed{};
    if (!listed) {
        allowed.fill(true);
        return allowed;
    }
    for (const std::string_view entry : split(*listed, ',')) {
        const auto channel = parse_integer<std::size_t>(trim(entry)).value_or(0);
        allowed.at(channel < allowed.size() ? channel : 0) = true;
    }
    return allowed;
}

/// An installed runtime's folder is named after its version.
std::string_view folder_version(std::string_view folder) {
    folder = folder.substr(0, folder.find_last_not_of("\\/") + 1);
    return folder.substr(folder.find_last_of("\\/") + 1);
}

std::vector<RuntimeLibrary> installed_runtimes(const LoaderSources& sources) {
    const auto allowed = allowed_channels(text_setting(sources, kReleaseChannels));
    const bool canary_first =
        number_setting(sources, kChannelSearchKind) == 1 || number_setting(sources, kChannelPreference) == 1;
    std::vector<RuntimeLibrary> libraries;
    for (std::size_t step = 0; step < kChannels.size(); ++step) {
        const std::size_t channel = canary_first ? kChannels.size() - 1 - step : step;
        if (!allowed.at(channel)) continue;
        for (const Hive hive : {Hive::machine, Hive::user}) {
            const auto folder = sources.installed_runtime(hive, kChannels.at(channel));
            if (folder && !is_older_version(folder_version(*folder), kOldestRuntime)) {
                libraries.push_back({library_in(*folder), RuntimeKind::installed});
            }
        }
    }
    return libraries;
}

}  // namespace

RuntimeChoice choose_runtime(const LoaderSources& sources, const Path& data_folder) {
    const auto chosen_data_folder = text_setting(sources, kUserDataFolder);
    RuntimeChoice choice{.data_folder = chosen_data_folder ? Path(*chosen_data_folder) : data_folder};
    const auto browser_folder = text_setting(sources, kBrowserFolder);
    if (browser_folder && !browser_folder->empty()) {
        choice.libraries = {{library_in(sources.executable_folder / *browser_folder), RuntimeKind::fixed_version}};
    } else {
        choice.libraries = installed_runtimes(sources);
    }
    return choice;
}

}  // namespace tarvel::webview2
