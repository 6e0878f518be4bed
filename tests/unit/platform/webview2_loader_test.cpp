/*
 * Describes a machine by its variables, policies and installed runtimes, and checks what
 * `choose_runtime` makes of them: the libraries to try in order, the data folder and the browser
 * arguments. `Machine` hands over functions that look into its maps, so the tests do not depend on
 * the real registry or environment. `choose()` decides anew at each call, which lets a test change
 * one setting and ask again. Across the tests a variable outweighs the policies, the machine's
 * hive outweighs the user's, and within a hive the model id comes before the file name, and that
 * before "*".
 */
#include "platform/webview2_loader.h"

#include <map>
#include <tuple>

#include <gtest/gtest.h>

namespace tarvel::webview2 {
namespace {

// The tests below expect the channels to be searched in this order unless a setting turns it
// round.
constexpr std::string_view kStable = "{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}";
constexpr std::string_view kBeta = "{2CD8A007-E189-409D-A2C8-9AF4EF3C72AA}";
constexpr std::string_view kDev = "{0D50BFEC-CD6A-4F9A-964C-C7416E3ACB10}";
constexpr std::string_view kCanary = "{65C35B14-6C1D-4122-AC46-7148CC9D6497}";

/// A machine whose administrators may have set anything. Its program is "tarvel.exe", with an app user model id.
class Machine {
public:
    // `std::less<>` allows a search by `string_view` without building a string first.
    std::map<std::string, std::string, std::less<>> variables;
    // The key is hive, setting and program, where the program is a model id, a file name or "*"
    // for all.
    std::map<std::tuple<Hive, std::string, std::string>, SettingData> policies;
    // Holds one runtime per hive and channel; installing another for the same pair replaces the
    // first.
    std::map<std::pair<Hive, std::string>, std::string> runtimes;

    // Nothing here creates these folders: the choices are checked as paths only. `root` must come
    // before the members that are built from it.
    const Path root = Path(testing::TempDir()) / "machine";
    const Path program_folder = root / "tarvel";

    /// Installs a runtime of the channel, and answers the library that the loader would start.
    Path install(std::string_view channel, std::string_view version, Hive hive = Hive::machine) {
        // The version is the folder's last part, which is where the choice has to find it.
        const Path folder = root / "EdgeWebView" / std::string(channel) / std::string(version);
        runtimes[{hive, std::string(channel)}] = path_text(folder);
        return library(folder);
    }

    // Installed and fixed-version runtimes share this layout, so both kinds of expectation are
    // built here. The "x64" is fixed, so the expectations hold for a build of that architecture.
    static Path library(const Path& folder) { return folder / "EBWebView" / "x64" / "EmbeddedBrowserWebView.dll"; }

    void set_policy(Hive hive, std::string_view setting, std::string_view app, SettingData data) {
        policies[{hive, std::string(setting), std::string(app)}] = std::move(data);
    }

    RuntimeChoice choose() const {
        // The functions capture `this` and look things up when they are called, so the sources
        // must not outlive the machine. The order of `app_ids` matters: the model id is asked for
        // before the file name.
        const LoaderSources sources{
            .variable = [this](std::string_view name) { return found(variables, name); },
            .policy =
                [this](Hive hive, std::string_view setting, std::string_view app) {
                    return found(policies, std::tuple(hive, std::string(setting), std::string(app)));
                },
            .installed_runtime =
                [this](Hive hive, std::string_view channel) {
                    return found(runtimes, std::pair(hive, std::string(channel)));
                },
            .app_ids = {"Example.Tarvel", "tarvel.exe"},
            .executable_folder = program_folder,
        };
        // These are the program's own values: a setting replaces the folder but is appended to the
        // arguments.
        return choose_runtime(sources, {program_data, program_arguments});
    }

    // Only for tests that expect installed runtimes, since one of a fixed version fails the check
    // inside. That check is an EXPECT because a fatal ASSERT cannot be used in a function that
    // returns a value.
    std::vector<Path> libraries() const {
        std::vector<Path> paths;
        // Looping over a member of the temporary result keeps the whole result alive until the
        // loop ends.
        for (const RuntimeLibrary& library : choose().libraries) {
            EXPECT_EQ(library.kind, RuntimeKind::installed);
            paths.push_back(library.path);
        }
        return paths;
    }

    const Path program_data = root / "profile" / "WebView2";
    std::string program_arguments = "--own";

private:
    template <class Map, class Key>
    static std::optional<typename Map::mapped_type> found(const Map& map, const Key& key) {
        // A missing entry gives `nullopt` and an empty one gives an empty string. The rules rest
        // on that difference, since an empty variable still outweighs a policy.
        const auto entry = map.find(key);
        return entry == map.end() ? std::nullopt : std::make_optional(entry->second);
    }
};

TEST(WebView2Loader, SearchesTheInstalledChannelsAsTheSettingsSay) {
    Machine machine;
    const Path stable = machine.install(kStable, "120.0.2210.91");
    // Newer than the machine's stable runtime, yet expected after it: the hive decides the order
    // within a channel, not the version.
    const Path stable_of_user = machine.install(kStable, "121.0.2277.4", Hive::user);
    const Path beta = machine.install(kBeta, "122.0.2365.8");
    const Path dev = machine.install(kDev, "123.0.2400.1", Hive::user);
    // The backslash at the end must not hide the version, or this runtime would be passed over.
    const Path canary = machine.install(kCanary, "124.0.2420.0\\");
    EXPECT_EQ(machine.libraries(), (std::vector{stable, stable_of_user, beta, dev, canary}));

    // The list only selects: beta still comes before dev, although 2 is written first. The space
    // after the comma does no harm.
    machine.variables["WEBVIEW2_RELEASE_CHANNELS"] = "2, 1";
    EXPECT_EQ(machine.libraries(), (std::vector{beta, dev}));
    // There is no channel for 9 among these four. With such a number in the list stable is
    // expected too, while "2, 1" left it out.
    machine.variables["WEBVIEW2_RELEASE_CHANNELS"] = "3,9";
    EXPECT_EQ(machine.libraries(), (std::vector{stable, stable_of_user, canary}));

    // Turns the order of the channels round, but not that of the hives: the machine's stable
    // runtime still comes before the user's.
    machine.variables["WEBVIEW2_CHANNEL_SEARCH_KIND"] = "1";
    EXPECT_EQ(machine.libraries(), (std::vector{canary, stable, stable_of_user}));
    // Erased so that the reversed order expected below can come only from the policy.
    machine.variables.erase("WEBVIEW2_CHANNEL_SEARCH_KIND");
    machine.set_policy(Hive::user, "ReleaseChannelPreference", "*", std::uint32_t{1});
    EXPECT_EQ(machine.libraries(), (std::vector{canary, stable, stable_of_user}));
}

TEST(WebView2Loader, PassesOverRuntimesTooOldOrWithoutAVersion) {
    Machine machine;
    machine.install(kStable, "85.0.564.70");
    machine.install(kStable, "runtime", Hive::user);
    EXPECT_EQ(machine.choose().libraries, std::vector<RuntimeLibrary>());

    // Exactly the oldest version is accepted, so the bound is inclusive.
    const Path beta = machine.install(kBeta, std::string(kOldestRuntime));
    EXPECT_EQ(machine.libraries(), std::vector{beta});
}

TEST(WebView2Loader, AFixedVersionRuntimeReplacesTheInstalledOnes) {
    Machine machine;
    const Path stable = machine.install(kStable, "120.0.2210.91");
    const Path fixed = machine.root / "fixed";
    machine.set_policy(Hive::machine, "BrowserExecutableFolder", "tarvel.exe", path_text(fixed));
    // The stable runtime is still installed but not listed, not even as a second choice.
    EXPECT_EQ(machine.choose().libraries,
              (std::vector<RuntimeLibrary>{{Machine::library(fixed), RuntimeKind::fixed_version}}));

    // A relative folder lies beside the program, and an empty variable outweighs the policy.
    machine.variables["WEBVIEW2_BROWSER_EXECUTABLE_FOLDER"] = "runtime";
    EXPECT_EQ(machine.choose().libraries.at(0).path, Machine::library(machine.program_folder / "runtime"));
    // Empty names no folder, so the choice returns to the installed runtimes, not to the folder in
    // the policy.
    machine.variables["WEBVIEW2_BROWSER_EXECUTABLE_FOLDER"] = "";
    EXPECT_EQ(machine.libraries(), std::vector{stable});
}

TEST(WebView2Loader, TakesTheFirstSettingThatExists) {
    Machine machine;
    const auto data_folder = [&] { return machine.choose().data_folder; };
    EXPECT_EQ(data_folder(), machine.program_data);

    // For every program does not count for the data folder, nor does a number where a folder belongs.
    machine.set_policy(Hive::machine, "UserDataFolder", "*", "everyone's");
    // This has the highest rank among the policies, yet a value of the wrong type is passed over
    // as if it were not there.
    machine.set_policy(Hive::machine, "UserDataFolder", "Example.Tarvel", std::uint32_t{7});
    EXPECT_EQ(data_folder(), machine.program_data);

    // Runs from the weakest to the strongest. Earlier entries stay set, so each new one has to
    // outweigh all those before it; the last also overwrites the number from above.
    const struct {
        Hive hive;
        const char* app;
        const char* folder;
    } policies[] = {
        {Hive::user, "tarvel.exe", "user's, by file name"},
        {Hive::user, "Example.Tarvel", "user's, by model id"},
        {Hive::machine, "tarvel.exe", "machine's, by file name"},
        {Hive::machine, "Example.Tarvel", "machine's, by model id"},
    };
    for (const auto& policy : policies) {
        machine.set_policy(policy.hive, "UserDataFolder", policy.app, policy.folder);
        // The names are relative, so they are expected below the program's folder.
        EXPECT_EQ(data_folder(), machine.program_folder / policy.folder);
    }
    machine.variables["WEBVIEW2_USER_DATA_FOLDER"] = "variable's";
    EXPECT_EQ(data_folder(), machine.program_folder / "variable's");

    // A policy for every program steers the search, and a number may be given as text.
    const Path stable = machine.install(kStable, "120.0.2210.91");
    const Path beta = machine.install(kBeta, "122.0.2365.8");
    // The spaces around the number are ignored, and beta now comes before stable.
    machine.set_policy(Hive::user, "ChannelSearchKind", "*", " 1 ");
    EXPECT_EQ(machine.libraries(), (std::vector{beta, stable}));
}

TEST(WebView2Loader, TakesTheDataFolderFromTheProgramsFolderAndKeepsOursForAnEmptyOne) {
    Machine machine;
    const auto data_folder = [&] { return machine.choose().data_folder; };
    machine.set_policy(Hive::user, "UserDataFolder", "tarvel.exe", "data");
    EXPECT_EQ(data_folder(), machine.program_folder / "data");
    const Path quoted = machine.root / "with space";
    // The quotes are taken off before the path is judged; left on, it would not begin with its
    // root and would be joined to the program's folder. The user's policy from above is still set
    // and loses to the machine's.
    machine.set_policy(Hive::machine, "UserDataFolder", "tarvel.exe", "\"" + path_text(quoted) + "\"");
    EXPECT_EQ(data_folder(), quoted);

    // Set, so it outweighs the policies; empty, so the runtime would make a folder beside the program.
    machine.variables["WEBVIEW2_USER_DATA_FOLDER"] = "";
    EXPECT_EQ(data_folder(), machine.program_data);
}

TEST(WebView2Loader, TakesAFolderOnAShareOrWithItsOwnRootAsItStands) {
    // Shares, device prefixes and drive letters, with either slash. Each has a root of its own, so
    // it must neither be joined to the program's folder nor be respelt.
    const std::string folders[] = {
        R"(\\fileserver\profiles\张三\wv)",
        "//fileserver/profiles/张三/wv",
        R"(\\?\C:\数据\wv)",
        R"(\\?\UNC\fileserver\profiles\wv)",
        R"(D:\数据\wv)",
        "D:/数据/wv",
    };
    for (const std::string& folder : folders) {
        // A new machine for each folder, so that no setting carries over from the one before.
        Machine machine;
        machine.variables["WEBVIEW2_USER_DATA_FOLDER"] = folder;
        // The data folder comes bare from a variable and the browser folder in quotes from a
        // policy, so both ways in are tried with the same text.
        machine.set_policy(Hive::machine, "BrowserExecutableFolder", "*", "\"" + folder + "\"");
        const RuntimeChoice choice = machine.choose();
        EXPECT_EQ(choice.data_folder, Path(folder)) << folder;
        EXPECT_EQ(choice.libraries,
                  (std::vector<RuntimeLibrary>{{Machine::library(folder), RuntimeKind::fixed_version}}))
            << folder;
    }
}

TEST(WebView2Loader, AppendsTheAdministratorsBrowserArgumentsToTheProgramsOwn) {
    // Only the strongest setting is appended, never several: with "--user" for the file name in
    // the user's hive and "--machine" for all programs in the machine's, "--own" becomes "--own
    // --machine". One space joins the two parts, and none is added when either is empty.
    const struct {
        const char* name;
        std::optional<std::string> variable;
        std::vector<std::tuple<Hive, std::string, std::string>> policies;
        std::string own;
        std::string expected;
    } cases[] = {
        {"none set", std::nullopt, {}, "--own", "--own"},
        {"for every program",
         std::nullopt,
         {{Hive::user, "*", "--proxy-server=p:8080"}},
         "--own",
         "--own --proxy-server=p:8080"},
        {"the machine's first",
         std::nullopt,
         {{Hive::user, "tarvel.exe", "--user"}, {Hive::machine, "*", "--machine"}},
         "--own",
         "--own --machine"},
        {"by model id first",
         std::nullopt,
         {{Hive::machine, "*", "--every"}, {Hive::machine, "Example.Tarvel", "--ours"}},
         "--own",
         "--own --ours"},
        {"the variable first", "--variable", {{Hive::machine, "tarvel.exe", "--policy"}}, "--own", "--own --variable"},
        {"an empty variable", "", {{Hive::machine, "tarvel.exe", "--policy"}}, "--own", "--own"},
        {"none of our own", std::nullopt, {{Hive::machine, "tarvel.exe", "--policy"}}, "", "--policy"},
        // Their quotes group words for the runtime's command line, so they are kept.
        {"in quotes",
         std::nullopt,
         {{Hive::machine, "*", R"("--proxy-server=http://proxy.corp:8080" "--auth-server-allowlist=*.corp.example")"}},
         "--own",
         R"(--own "--proxy-server=http://proxy.corp:8080" "--auth-server-allowlist=*.corp.example")"},
        {"one in quotes",
         std::nullopt,
         {{Hive::user, "tarvel.exe", R"("--user-agent=Corp Browser")"}},
         "",
         R"("--user-agent=Corp Browser")"},
    };
    for (const auto& entry : cases) {
        Machine machine;
        machine.program_arguments = entry.own;
        // Left unset when the case has no value, because an empty variable is a setting too: it
        // outweighs "--policy" and leaves "--own" alone.
        if (entry.variable) machine.variables["WEBVIEW2_ADDITIONAL_BROWSER_ARGUMENTS"] = *entry.variable;
        for (const auto& [hive, app, arguments] : entry.policies) {
            machine.set_policy(hive, "AdditionalBrowserArguments", app, arguments);
        }
        EXPECT_EQ(machine.choose().browser_arguments, entry.expected) << entry.name;
    }
}

TEST(WebView2Loader, NamesTheSettingThatChoseARuntime) {
    Machine machine;
    const std::string browser_key = R"(Software\Policies\Microsoft\Edge\WebView2\BrowserExecutableFolder)";
    const Path fixed = machine.root / "fixed";
    machine.set_policy(Hive::machine, "BrowserExecutableFolder", "tarvel.exe", "\"" + path_text(fixed) + "\"");
    RuntimeChoice choice = machine.choose();
    EXPECT_EQ(choice.libraries, (std::vector<RuntimeLibrary>{{Machine::library(fixed), RuntimeKind::fixed_version}}));
    // The report holds the folder without its quotes, and the place it came from: hive, key with
    // the setting's name, and the program it was set for.
    EXPECT_EQ(
        choice.chosen_by,
        (RuntimeSetting{RuntimeSetting::browser_folder, path_text(fixed), {Hive::machine, browser_key, "tarvel.exe"}}));

    // The Edge browser's own folder is refused, however it is spelt; a folder of a runtime beside it is not.
    for (const std::string folder :
         {R"(C:\Program Files (x86)\Microsoft\Edge\Application\120.0.2210.91)", "D:/microsoft/EDGE/application"}) {
        // The variable outweighs the policy set above, which still names a usable folder. A
        // refusal does not fall back to it: the list is empty, and the report names the variable
        // as the cause.
        machine.variables["WEBVIEW2_BROWSER_EXECUTABLE_FOLDER"] = folder;
        choice = machine.choose();
        EXPECT_TRUE(choice.edge_browser) << folder;
        EXPECT_EQ(choice.libraries, std::vector<RuntimeLibrary>()) << folder;
        EXPECT_EQ(
            choice.chosen_by,
            (RuntimeSetting{RuntimeSetting::browser_folder, folder, {.name = "WEBVIEW2_BROWSER_EXECUTABLE_FOLDER"}}));
    }
    // "EdgeWebView" merely begins with "Edge", so the comparison has to cover whole parts of the
    // path.
    machine.variables["WEBVIEW2_BROWSER_EXECUTABLE_FOLDER"] = R"(C:\Microsoft\EdgeWebView\Application\120.0)";
    EXPECT_FALSE(machine.choose().edge_browser);

    // The channels are named only when they leave out a runtime that is installed.
    machine.variables.clear();
    machine.policies.clear();
    // Allows beta alone. No runtime is installed yet, so the setting leaves nothing out and is not
    // named.
    machine.set_policy(Hive::user, "ReleaseChannels", "*", "1");
    EXPECT_EQ(machine.choose().chosen_by, std::nullopt);
    // Now the setting shuts out the only runtime there is, which makes it the reason for an empty
    // list.
    machine.install(kStable, "120.0.2210.91");
    EXPECT_EQ(machine.choose().chosen_by,
              (RuntimeSetting{RuntimeSetting::release_channels,
                              "1",
                              {Hive::user, R"(Software\Policies\Microsoft\Edge\WebView2\ReleaseChannels)", "*"}}));
    // An allowed channel has a runtime now, so the setting is no longer named, although it still
    // leaves stable out.
    const Path beta = machine.install(kBeta, "122.0.2365.8");
    choice = machine.choose();
    EXPECT_EQ(choice.libraries, (std::vector{RuntimeLibrary{beta, RuntimeKind::installed}}));
    EXPECT_EQ(choice.chosen_by, std::nullopt);
}

}  // namespace
}  // namespace tarvel::webview2
