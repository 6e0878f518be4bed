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
    HMODULE module =
        library.is_absolute() ? LoadLibraryExW(library.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH) : nullptr;
    return module ? reinterpret_cast<Function*>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}

/// Through Microsoft's loader when one lies beside the program, and else as that loader would do it, with the settings
/// of the machine's administrators.
HRESULT create_environment(const Path& data_folder, EnvironmentOptions* options, OnEnvironment* done) {
    using Loader = HRESULT STDAPICALLTYPE(PCWSTR, PCWSTR, EnvironmentOptions*, OnEnvironment*);
    const Path loader = executable_path().value_or(Path()).replace_filename("WebView2Loader.dll");
    if (auto* create = exported<Loader>(loader, "CreateCoreWebView2EnvironmentWithOptions")) {
        return create(nullptr, data_folder.c_str(), options, done);
    }
    using Runtime = HRESULT STDAPICALLTYPE(bool, int, PCWSTR, IUnknown*, OnEnvironment*);
    const RuntimeChoice choice = choose_runtime(loader_sources(), data_folder);
    for (const RuntimeLibrary& library : choice.libraries) {
        if (auto* create = exported<Runtime>(library.path, "CreateWebViewEnvironmentWithOptionsInternal")) {
            const Path folder = Path(choice.data_folder).make_preferred();
            return create(true, static_cast<int>(library.kind), folder.c_str(), options, done);
        }
    }
    return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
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

Result<ComPtr<Environment>> start_runtime(const Path& data_folder, std::wstring browser_arguments) {
    const ComPtr<EnvironmentOptions> options(new Options(std::move(browser_arguments)));
    const Path folder = Path(data_folder).make_preferred();
    ComPtr<Environment> environment;
    HRESULT found = S_OK;
    const auto started = complete<OnEnvironment>(
        [&](OnEnvironment* done) { return found = create_environment(folder, options.get(), done); },
        [&](Environment* created) { environment = retain(created); });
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
