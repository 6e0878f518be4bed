/*
 * Plays the runtime's side of the start-up: an exported function leads to an environment, that to
 * a controller, and that to the web view. What the program sets is noted in `runtime.told`, and
 * its event handlers are kept in `runtime`, from where the controls invoke them. Completions are
 * queued with `later` rather than called on the spot, so the program must go on pumping messages
 * on the thread that created the environment. Slots count from 0 at `QueryInterface`, which makes
 * 3 the first method of an interface's own.
 */
#include "webview2/runtime.h"

#include <shlobj.h>

#include <cstdint>

#include "platform/windows/win32.h"

namespace tarvel::webview2_double {
namespace {

// Has to exist before the first `later`: with a null window, `PostMessageW` would put the task on
// the calling thread's queue, where no window procedure receives it.
HWND task_window = nullptr;

void open_task_window() {
    // Takes back the function that `later` allocated and frees it once it has run.
    const WNDPROC run_task = [](HWND window, UINT message, WPARAM first, LPARAM second) -> LRESULT {
        if (message != WM_APP) return DefWindowProcW(window, message, first, second);
        (*std::unique_ptr<std::function<void()>>(reinterpret_cast<std::function<void()>*>(second)))();
        return 0;
    };
    const WNDCLASSW type{.lpfnWndProc = run_task, .lpszClassName = L"WebView2Double"};
    RegisterClassW(&type);
    // A message-only window is never shown and gets no broadcasts. It belongs to the thread that
    // creates it, which is why the tasks run there.
    task_window = CreateWindowW(type.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
}

// The setter keeps the bare pointer, so `name` should be a literal.
auto remembers(const char* name) {
    return [name](BOOL value) { runtime.told[name] = value != FALSE; };
}

// Holds one handler per event: a second subscription replaces the first. The reference stays valid
// because the peers live in the global `runtime`.
auto subscribes(Peer& handler, const wchar_t* id) {
    return [&handler, id](IUnknown* given, std::int64_t* token) {
        handler = Peer(given, id);
        *token = 1;
    };
}

void navigate(LPCWSTR url) {
    // The script is noted when its completion runs, so a program that navigates without waiting
    // for that ends here.
    if (!runtime.told.contains("documentScript")) fault("the first document would miss its script");
    runtime.told["url"] = narrow(url);
    // Input is read after both events, so the test's first line finds a page that has loaded.
    later([] {
        runtime.on_content_loading.invoke(runtime.view, &Object::make("ContentLoadingEventArgs"));
        runtime.on_navigation_completed.invoke(runtime.view, &Object::make("NavigationCompletedEventArgs"));
        start_controls();
    });
}

// The text is copied and the handler referenced now, as the program may release both once this
// call returns. The script is noted before the handler is told, since that handler may navigate at
// once.
void add_document_script(LPCWSTR script, IUnknown* handler) {
    later([script = narrow(script), done = Peer(handler, L"{b99369f3-9b11-47b5-bc6f-8e7895fcea17}")] {
        runtime.told["documentScript"] = script;
        done.invoke(S_OK, L"1");
    });
}

// Shows the script to the test as a line and reports the result "null", whatever the script says.
void execute_script(LPCWSTR script, IUnknown* handler) {
    print_line(json_text({{"script", narrow(script)}}));
    later([done = Peer(handler, L"{49511172-cc67-4bca-9923-137112f4c4cc}")] { done.invoke(S_OK, L"null"); });
}

// The runtime refuses what would not parse in the page.
HRESULT post_json(LPCWSTR json) {
    // The null check comes first, as there would be no text to convert.
    if (!json || !Json::accept(narrow(json))) return E_INVALIDARG;
    print_line(narrow(json));
    return S_OK;
}

Object& make_settings() {
    return Object::make("Settings")
        .on<10>(remembers("statusBar"))
        .on<12>(remembers("developerTools"))
        .on<18>(remembers("zoom"));
}

// A method that has no slot here ends the process when the program calls it, so a new call in the
// program needs its slot added.
Object& make_web_view() {
    return Object::make("WebView")
        .on<3>([](Object** settings) { *settings = &make_settings(); })
        .on<5>(navigate)
        .on<9>(subscribes(runtime.on_content_loading, L"{364471e7-f2be-4910-bdba-d72077d51c4b}"))
        .on<15>(subscribes(runtime.on_navigation_completed, L"{d33a35bf-1c49-4f98-93ab-006e0533fe1c}"))
        .on<23>(subscribes(runtime.on_permission, L"{15e1c6a3-c72a-4df3-91d7-d097fbec6bfd}"))
        .on<27>(add_document_script)
        .on<29>(execute_script)
        .on<32>(post_json)
        .on<34>(subscribes(runtime.on_message, L"{57213f19-00e6-49fa-8e07-898ea01ecbd2}"))
        .on<44>(subscribes(runtime.on_new_window, L"{d4c185fe-c81c-4989-97af-2d3fa7ab5651}"))
        .on<55>(subscribes(runtime.on_resource, L"{ab00b74c-15f1-4646-80e8-e76341d25d71}"))
        .on<57>([](LPCWSTR filter, int context) {
            // A filter for another context succeeds too but is not noted, so `double|request`
            // keeps matching against the last one given with 0.
            if (context == 0) runtime.told["filter"] = narrow(filter);
        });
}

Object& make_controller() {
    // Kept globally as well as handed out through slot 25, so that the events name the same view
    // as their sender.
    runtime.view = &make_web_view();
    return Object::make("Controller")
        .on<4>(remembers("drawing"))
        .on<6>([](RECT bounds) { runtime.told["size"] = {bounds.right - bounds.left, bounds.bottom - bounds.top}; })
        .on<12>([](int /*reason*/) { runtime.told["focused"] = true; })
        .on<23>([] {})
        .on<25>([](Object** view) { *view = runtime.view; });
}

void create_controller(HWND parent, IUnknown* handler) {
    runtime.parent = parent;
    // The controller is made inside the task, since an object remembers the thread it is made on
    // and refuses calls from others.
    later([done = Peer(handler, L"{6c4819f3-c9b7-4260-8127-c9f5bde7f68c}")] { done.invoke(S_OK, &make_controller()); });
}

void create_response(IStream* content, int status, LPCWSTR /*reason*/, LPCWSTR headers, Object** response) {
    STATSTG facts{};
    content->Stat(&facts, STATFLAG_NONAME);
    // Sized for the whole stream, but reading starts at its current position: with 10 bytes and
    // the position at 4, `count` is 6 and the rest is cut off below.
    std::string body(facts.cbSize.QuadPart, '\0');
    ULONG count = 0;
    content->Read(body.data(), body.size(), &count);
    runtime.response = {{"status", status}, {"headers", narrow(headers)}, {"body", body.substr(0, count)}};
    *response = &Object::make("WebResourceResponse");
}

// Common part of both exports; `found_through` tells the test which of them the program called.
HRESULT create_environment(const char* found_through, PCWSTR data_folder, IUnknown* given_options, IUnknown* handler) {
    APTTYPE apartment{};
    APTTYPEQUALIFIER qualifier{};
    // Fails on a thread without COM or in the multithreaded apartment, where the completions would
    // have no message loop to rely on.
    if (FAILED(CoGetApartmentType(&apartment, &qualifier)) || apartment == APTTYPE_MTA) return CO_E_NOTINITIALIZED;

    // The runtime keeps its profile in a folder of its own inside the data folder, and fails where it cannot make it.
    const std::wstring profile = std::wstring(data_folder) + LR"(\EBWebView)";
    const int made = SHCreateDirectoryExW(nullptr, profile.c_str(), nullptr);
    // A folder left by an earlier run is as good as a new one.
    if (made != ERROR_SUCCESS && made != ERROR_ALREADY_EXISTS) return HRESULT_FROM_WIN32(made);

    const Peer options(given_options, L"{2fde08a8-1e9a-4766-8c05-95a9ceb9d1c5}");
    // Replaces all that was noted before, so anything a caller wants to add must come after this
    // call.
    runtime.told = {{"foundThrough", found_through},
                    {"dataFolder", narrow(data_folder)},
                    {"browserArguments", options.text<3>()},
                    {"targetVersion", options.text<7>()},
                    {"focused", false}};
    open_task_window();
    later([done = Peer(handler, L"{4e8a3389-c9d8-4bd2-b6b5-124fee6cc14d}")] {
        done.invoke(S_OK, &Object::make("Environment").on<3>(create_controller).on<4>(create_response));
    });
    return S_OK;
}

}  // namespace

void later(std::function<void()> task) {
    // The window procedure owns this heap copy from here on; the message carries just its address.
    PostMessageW(task_window, WM_APP, 0, reinterpret_cast<LPARAM>(new std::function(std::move(task))));
}

extern "C" __declspec(dllexport) HRESULT CreateCoreWebView2EnvironmentWithOptions(PCWSTR browser_folder,
                                                                                  PCWSTR data_folder, IUnknown* options,
                                                                                  IUnknown* handler) {
    // Refuses a browser folder, so that a program using the loader has to take the installed
    // runtime.
    return browser_folder ? E_INVALIDARG : create_environment("loader", data_folder, options, handler);
}

extern "C" __declspec(dllexport) HRESULT CreateWebViewEnvironmentWithOptionsInternal(bool flag, int kind,
                                                                                     PCWSTR data_folder,
                                                                                     IUnknown* options,
                                                                                     IUnknown* handler) {
    if (!flag || (kind != 0 && kind != 1)) return E_INVALIDARG;
    const HRESULT created = create_environment("registry", data_folder, options, handler);
    // Written after the call, which would otherwise have wiped it.
    runtime.told["runtimeType"] = kind == 1 ? "fixed version" : "installed";
    return created;
}

}  // namespace tarvel::webview2_double
