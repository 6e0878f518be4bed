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

/// A path may come in quotes, which are no part of it; browser arguments keep theirs, which group their words.
enum class Kind { text, path, number };

struct Setting {
    std::string_view variable;
    std::string_view policy;
    Kind kind = Kind::text;
    /// Whether the policy's value `*`, for every program, counts.
    bool for_every_program = true;
};

constexpr Setting kBrowserFolder{"WEBVIEW2_BROWSER_EXECUTABLE_FOLDER", "BrowserExecutableFolder", Kind::path};
constexpr Setting kUserDataFolder{"WEBVIEW2_USER_DATA_FOLDER", "UserDataFolder", Kind::path, false};
constexpr Setting kReleaseChannels{"WEBVIEW2_RELEASE_CHANNELS", "ReleaseChannels"};
constexpr Setting kChannelSearchKind{"WEBVIEW2_CHANNEL_SEARCH_KIND", "ChannelSearchKind", Kind::number};
constexpr Setting kChannelPreference{"WEBVIEW2_RELEASE_CHANNEL_PREFERENCE", "ReleaseChannelPreference", Kind::number};
constexpr Setting kBrowserArguments{"WEBVIEW2_ADDITIONAL_BROWSER_ARGUMENTS", "AdditionalBrowserArguments"};

struct Found {
    SettingData data;
    SettingOrigin origin;

    /// What a text setting holds.
    const std::string& text() const { return std::get<std::string>(data); }
};

/// Tools that write policies may keep the quotes that a path with spaces was typed in.
std::string unquoted(std::string text) {
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') return text.substr(1, text.size() - 2);
    return text;
}

/// The variable, else the machine's policy, else the user's: the first that exists wins.
std::optional<Found> find_setting(const LoaderSources& sources, const Setting& setting) {
    if (auto value = sources.variable(setting.variable)) {
        return Found{std::move(*value), {.name = std::string(setting.variable)}};
    }
    std::vector<std::string_view> apps(sources.app_ids.begin(), sources.app_ids.end());
    if (setting.for_every_program) apps.emplace_back("*");
    for (const Hive hive : {Hive::machine, Hive::user}) {
        for (const std::string_view app : apps) {
            auto value = sources.policy(hive, setting.policy, app);
            if (!value || (setting.kind != Kind::number && !std::holds_alternative<std::string>(*value))) continue;
            if (setting.kind == Kind::path) value = unquoted(std::get<std::string>(std::move(*value)));
            const SettingOrigin origin{hive, std::string(kPolicyKey) + std::string(setting.policy), std::string(app)};
            return Found{std::move(*value), origin};
        }
    }
    return std::nullopt;
}

std::uint32_t number_setting(const LoaderSources& sources, const Setting& setting) {
    const auto found = find_setting(sources, setting);
    if (!found) return 0;
    if (const auto* number = std::get_if<std::uint32_t>(&found->data)) return *number;
    return parse_integer<std::uint32_t>(trim(found->text())).value_or(0);
}

/// A folder that a setting names, as Windows reads it: only a relative one lies in the program's folder.
Path setting_folder(const LoaderSources& sources, const std::string& text) {
    return is_full_path(text) ? Path(text) : sources.executable_folder / text;
}

Path library_in(const Path& folder) {
    return folder / "EBWebView" / "x64" / "EmbeddedBrowserWebView.dll";
}

/// The Edge browser's own folder holds no runtime that another program may start.
bool is_edge_browser(const Path& folder) {
    const std::string text = ascii_lower(replace_all(path_text(folder), "/", "\\")) + "\\";
    return text.contains("\\edge\\application\\");
}

using Channels = std::array<bool, kChannels.size()>;

/// A comma-separated list of channel numbers, in which one that is not known counts as stable.
Channels listed_channels(std::string_view listed) {
    Channels allowed{};
    for (const std::string_view entry : split(listed, ',')) {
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

std::vector<RuntimeLibrary> installed_runtimes(const LoaderSources& sources, const Channels& allowed) {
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

void choose_library(const LoaderSources& sources, RuntimeChoice& choice) {
    if (const auto folder = find_setting(sources, kBrowserFolder); folder && !folder->text().empty()) {
        const Path full = setting_folder(sources, folder->text());
        choice.edge_browser = is_edge_browser(full);
        if (!choice.edge_browser) choice.libraries = {{library_in(full), RuntimeKind::fixed_version}};
        choice.chosen_by = {RuntimeSetting::browser_folder, folder->text(), folder->origin};
        return;
    }
    Channels every{};
    every.fill(true);
    const auto channels = find_setting(sources, kReleaseChannels);
    choice.libraries = installed_runtimes(sources, channels ? listed_channels(channels->text()) : every);
    if (channels && choice.libraries.empty() && !installed_runtimes(sources, every).empty()) {
        choice.chosen_by = {RuntimeSetting::release_channels, channels->text(), channels->origin};
    }
}

}  // namespace

bool is_full_path(std::string_view text) {
    const auto separator = [&](std::size_t at) { return at < text.size() && (text[at] == '\\' || text[at] == '/'); };
    const bool drive = text.size() >= 2 && is_ascii_letter(text[0]) && text[1] == ':' && separator(2);
    // A share, `\\server\share`, or a name in the namespaces `\\?\` and `\\.\`.
    const bool from_root_of_its_own = separator(0) && separator(1);
    return drive || from_root_of_its_own || Path(text).is_absolute();
}

RuntimeChoice choose_runtime(const LoaderSources& sources, const ProgramChoice& program) {
    RuntimeChoice choice{.data_folder = program.data_folder, .browser_arguments = program.browser_arguments};
    // An empty folder would leave the runtime to make one beside the program, where a user may not write.
    if (const auto folder = find_setting(sources, kUserDataFolder); folder && !folder->text().empty()) {
        choice.data_folder = setting_folder(sources, folder->text());
    }
    if (const auto more = find_setting(sources, kBrowserArguments); more && !more->text().empty()) {
        if (!choice.browser_arguments.empty()) choice.browser_arguments += ' ';
        choice.browser_arguments += more->text();
    }
    choose_library(sources, choice);
    return choice;
}

}  // namespace tarvel::webview2
