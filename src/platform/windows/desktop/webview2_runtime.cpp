#include "platform/windows/desktop/webview2_runtime.h"

#include <shlwapi.h>

#include "platform/environment.h"
#include "platform/windows/desktop/native_window.h"
#include "platform/windows/webview2_sources.h"

namespace tarvel::webview2 {
namespace {

constexpr std::string_view kNoRuntimeText =
    "未找到 Microsoft Edge WebView2 运行时。请安装后重新启动 Tarvel。\n"
    "The Microsoft Edge WebView2 Runtime is missing. Install it, then start Tarvel again.\n"
    "https://developer.microsoft.com/microsoft-edge/webview2/";

class Options final : public ComObject<EnvironmentOptions> {
public:
    explicit Options(std::wstring browser_arguments) : arguments_(std::move(browser_arguments)) {}

    HRESULT STDMETHODCALLTYPE get_browser_arguments(LPWSTR* value) override {
        return SHStrDupW(arguments_.c_str(), value);
    }
    HRESULT STDMETHODCALLTYPE get_language(LPWSTR* value) override { return SHStrDupW(L"", value); }
    HRESULT STDMETHODCALLTYPE get_target_version(LPWSTR* value) override {
        return SHStrDupW(wide(kOldestRuntime).c_str(), value);
    }
    HRESULT STDMETHODCALLTYPE get_single_sign_on(BOOL* value) override {
        *value = FALSE;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE put_browser_arguments(LPCWSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_language(LPCWSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_target_version(LPCWSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_single_sign_on(BOOL) override { return E_NOTIMPL; }

private:
    std::wstring arguments_;
};

/// Null when the library or its function is missing. Only a full path is loaded, and it stays loaded.
template <class Function>
Function* exported(const Path& library, const char* name) {
    HMODULE module = is_full_path(path_text(library))
                         ? LoadLibraryExW(library.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH)
                         : nullptr;
    return module ? reinterpret_cast<Function*>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}

using Loader = HRESULT STDAPICALLTYPE(PCWSTR, PCWSTR, EnvironmentOptions*, OnEnvironment*);

/// Microsoft's loader, when it lies beside the program. It heeds the machine's administrators itself.
Loader* loader_beside_program() {
    const Path loader = executable_path().value_or(Path()).replace_filename("WebView2Loader.dll");
    return exported<Loader>(loader, "CreateCoreWebView2EnvironmentWithOptions");
}

/// As the loader would do it, with the settings of the machine's administrators.
HRESULT create_environment(const RuntimeChoice& choice, EnvironmentOptions* options, OnEnvironment* done) {
    if (choice.edge_browser) return HRESULT_FROM_WIN32(ERROR_NOT_SUPPORTED);
    using Runtime = HRESULT STDAPICALLTYPE(bool, int, PCWSTR, IUnknown*, OnEnvironment*);
    for (const RuntimeLibrary& library : choice.libraries) {
        if (auto* create = exported<Runtime>(library.path, "CreateWebViewEnvironmentWithOptionsInternal")) {
            const Path folder = Path(choice.data_folder).make_preferred();
            return create(true, static_cast<int>(library.kind), folder.c_str(), options, done);
        }
    }
    return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
}

/// Where an administrator set it, as the registry editor and the command prompt show it: in Chinese, and in English.
std::pair<std::string, std::string> origin_texts(const SettingOrigin& origin) {
    if (!origin.hive) return {fmt::format("环境变量 {}", origin.name), fmt::format("The variable {}", origin.name)};
    const std::string key =
        fmt::format("{}\\{}", origin.hive == Hive::machine ? "HKEY_LOCAL_MACHINE" : "HKEY_CURRENT_USER", origin.name);
    return {fmt::format("策略 {}（值 {}）", key, origin.value_name),
            fmt::format("The policy {} (value {})", key, origin.value_name)};
}

/// What the setting does, in both languages, for the user to take to the IT department.
std::string setting_fault(const RuntimeSetting& setting, bool edge_browser) {
    const auto [where_zh, where_en] = origin_texts(setting.origin);
    if (edge_browser) {
        return fmt::format(
            "{0} 指定的 {1} 是 Microsoft Edge 浏览器的文件夹，不是 WebView2 运行时。请把这一设置告诉 IT 部门。\n"
            "{2} names {1}, the folder of the Microsoft Edge browser, which is no WebView2 Runtime.",
            where_zh, setting.value, where_en);
    }
    if (setting.which == RuntimeSetting::browser_folder) {
        return fmt::format(
            "{0} 指定 {1} 为 WebView2 运行时，但那里没有运行时。请把这一设置告诉 IT 部门。\n"
            "{2} names {1} as the WebView2 Runtime, and there is none there.",
            where_zh, setting.value, where_en);
    }
    return fmt::format(
        "{0} 为“{1}”，排除了本机已安装的 WebView2 运行时的通道。请把这一设置告诉 IT 部门。\n"
        "{2} is \"{1}\", which leaves out the channel of the WebView2 Runtime installed here.",
        where_zh, setting.value, where_en);
}

/// Starts a call that reports to a handler, and waits for the report. `keep` takes what is only lent to the handler.
template <class Done, class Start, class Keep>
Result<void> complete(Start start, Keep keep) {
    struct Progress {
        bool awaited = true;
        bool done = false;
        HRESULT status = E_ABORT;
    };
    // Shared, because the report may still come after a quit has ended the wait.
    const auto progress = std::make_shared<Progress>();
    const auto handler = Done::make([progress, keep](HRESULT status, auto value) {
        if (progress->awaited && SUCCEEDED(status)) keep(value);
        progress->status = status;
        progress->done = true;
    });
    const HRESULT started = start(handler.get());
    if (SUCCEEDED(started)) pump_messages_until(progress->done);
    progress->awaited = false;
    return checked(FAILED(started) ? started : progress->status);
}

}  // namespace

Result<void> checked(HRESULT status) {
    if (FAILED(status)) return fail("WebView2 failed with error {:#010x}", static_cast<std::uint32_t>(status));
    return {};
}

Result<ComPtr<Environment>> start_runtime(const Path& data_folder, std::string_view browser_arguments) {
    const ProgramChoice program{Path(data_folder).make_preferred(), std::string(browser_arguments)};
    Loader* loader = loader_beside_program();
    const std::optional<RuntimeChoice> choice =
        loader ? std::nullopt : std::optional(choose_runtime(loader_sources(), program));
    const std::string& arguments = choice ? choice->browser_arguments : program.browser_arguments;
    const ComPtr<EnvironmentOptions> options(new Options(wide(arguments)));
    ComPtr<Environment> environment;
    HRESULT found = S_OK;
    const auto started = complete<OnEnvironment>(
        [&](OnEnvironment* done) {
            found = choice ? create_environment(*choice, options.get(), done)
                           : loader(nullptr, program.data_folder.c_str(), options.get(), done);
            return found;
        },
        [&](Environment* created) { environment = retain(created); });
    const bool refused =
        found == HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) || found == HRESULT_FROM_WIN32(ERROR_NOT_SUPPORTED);
    if (refused && choice && choice->chosen_by) {
        return fail("{} Tell your IT department about this setting. ({:#010x})",
                    setting_fault(*choice->chosen_by, choice->edge_browser), static_cast<std::uint32_t>(found));
    }
    if (found == HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)) return fail(kNoRuntimeText);
    TRY(started);
    return environment;
}

Result<ComPtr<Controller>> create_controller(Environment& environment, HWND parent) {
    ComPtr<Controller> controller;
    TRY(complete<OnController>([&](OnController* done) { return environment.create_controller(parent, done); },
                               [&](Controller* created) { controller = retain(created); }));
    return controller;
}

Result<void> add_document_script(WebView& view, const std::wstring& script) {
    return complete<OnScriptAdded>([&](OnScriptAdded* done) { return view.add_document_script(script.c_str(), done); },
                                   [](LPCWSTR /*script_id*/) {});
}

}  // namespace tarvel::webview2
