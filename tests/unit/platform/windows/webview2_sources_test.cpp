#include "platform/windows/webview2_sources.h"

#include <tuple>

#include <gtest/gtest.h>

#include "platform/environment.h"
#include "platform/windows/registry.h"
#include "unit/support/results.h"
#include "unit/support/test_profile.h"

namespace tarvel::webview2 {
namespace {

const std::wstring kClientState = LR"(Software\Microsoft\EdgeUpdate\ClientState\)";
const std::wstring kPolicies = LR"(Software\Policies\Microsoft\Edge\WebView2\)";

/// Values of the user's registry, which are gone again when it ends.
class UserRegistry {
public:
    UserRegistry(const UserRegistry&) = delete;
    UserRegistry() = default;
    ~UserRegistry() {
        for (const RegistryValue& value : written_) std::ignore = value.remove();
    }

    void write(std::wstring key, std::wstring name, const std::wstring& text, DWORD type = REG_SZ) {
        const std::string bytes(reinterpret_cast<const char*>(text.c_str()), (text.size() + 1) * sizeof(wchar_t));
        must(remember(std::move(key), std::move(name)).write_bytes(bytes, type));
    }

    void write(std::wstring key, std::wstring name, DWORD number) {
        const std::string bytes(reinterpret_cast<const char*>(&number), sizeof(number));
        must(remember(std::move(key), std::move(name)).write_bytes(bytes, REG_DWORD));
    }

private:
    const RegistryValue& remember(std::wstring key, std::wstring name) {
        return written_.emplace_back(HKEY_CURRENT_USER, std::move(key), std::move(name));
    }

    std::vector<RegistryValue> written_;
};

TEST(WebView2Sources, ReadTheVariablesPoliciesAndRuntimesOfThisMachine) {
    TestProfile profile;
    UserRegistry registry;
    const Path stable = profile.home() / "stable" / "120.0.2210.91";
    const Path beta = profile.home() / "beta" / "122.0.2365.8";
    registry.write(kClientState + L"{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}", L"EBWebView", stable.native());
    registry.write(kClientState + L"{2CD8A007-E189-409D-A2C8-9AF4EF3C72AA}", L"EBWebView", beta.native());
    const std::wstring program = must(executable_path()).filename().native();
    registry.write(kPolicies + L"ReleaseChannels", L"*", L"1,0");
    registry.write(kPolicies + L"ChannelSearchKind", program, DWORD{1});
    // As IT tools write them: with variables, in quotes, and of a type that no setting has.
    profile.set_env("DATA_ROOT", "C:\\数据");
    registry.write(kPolicies + L"UserDataFolder", program, LR"("%DATA_ROOT%\网页")", REG_EXPAND_SZ);
    registry.write(kPolicies + L"AdditionalBrowserArguments", program, L"--proxy-server=old", REG_MULTI_SZ);
    registry.write(kPolicies + L"AdditionalBrowserArguments", L"*", L"--proxy-server=proxy.example:8080");

    const RuntimeChoice choice = choose_runtime(loader_sources(), {profile.home(), "--own"});
    const auto library = [](const Path& folder) {
        return RuntimeLibrary{folder / "EBWebView" / "x64" / "EmbeddedBrowserWebView.dll", RuntimeKind::installed};
    };
    EXPECT_EQ(choice.libraries, (std::vector{library(beta), library(stable)}));
    EXPECT_EQ(choice.data_folder, Path("C:\\数据\\网页"));
    EXPECT_EQ(choice.browser_arguments, "--own --proxy-server=proxy.example:8080");
}

}  // namespace
}  // namespace tarvel::webview2
