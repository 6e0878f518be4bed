// Against the double of the WebView2 runtime, which lies beside this program, started as a fixed-version runtime.

#include <gtest/gtest.h>

#include <shlwapi.h>

#include <vector>

#include "platform/environment.h"
#include "platform/files.h"
#include "platform/windows/desktop/webview2_runtime.h"
#include "platform/windows/win32.h"
#include "unit/support/results.h"
#include "unit/support/test_profile.h"

namespace tarvel::webview2 {
namespace {

TEST(WebView2Runtime, StartsTheFixedVersionThatAVariableNamesAndRefusesWhatTheRuntimeRefuses) {
    TestProfile profile;
    const Path fixed = profile.home() / "固定";
    const Path double_library = must(executable_path()).replace_filename("webview2-double.dll");
    must(create_folders(fixed / "EBWebView" / "x64"));
    must(copy_to_new_file(double_library, fixed / "EBWebView" / "x64" / "EmbeddedBrowserWebView.dll"));
    profile.set_env("WEBVIEW2_BROWSER_EXECUTABLE_FOLDER", path_text(fixed));

    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    const auto environment = must(start_runtime(profile.home() / "data", ""));
    const HWND parent = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    const auto controller = must(create_controller(*environment, parent));
    const auto view = controller->web_view();
    ASSERT_TRUE(view);

    EXPECT_EQ(view->post_json(LR"({"event":"ready","payload":[1,"二"]})"), S_OK);
    for (const wchar_t* json : {L"{\"event\":", L"undefined", L"{'single': 1}", L""}) {
        EXPECT_EQ(view->post_json(json), E_INVALIDARG) << narrow(json);
    }
    // A request is answered with a response or left to the network, never answered with null.
    std::vector<HRESULT> answers;
    ASSERT_EQ(view->intercept(L"*"), S_OK);
    const auto answer_twice = [&](WebView*, ResourceRequested* event) {
        answers.push_back(event->respond(nullptr));
        const ComPtr<IStream> body(SHCreateMemStream(nullptr, 0));
        answers.push_back(event->respond(environment->create_response(body.get(), 200, L"OK", L"").get()));
    };
    ASSERT_EQ(view->on_resource(answer_twice), S_OK);
    const HMODULE double_module = GetModuleHandleW(L"EmbeddedBrowserWebView.dll");
    const auto request_resource = reinterpret_cast<void (*)(const char*)>(
        reinterpret_cast<void*>(GetProcAddress(double_module, "RequestResource")));
    ASSERT_TRUE(request_resource);
    request_resource("http://tarvel.localhost/index.html");
    EXPECT_EQ(answers, (std::vector<HRESULT>{E_POINTER, S_OK}));
}

}  // namespace
}  // namespace tarvel::webview2
