/*
 * Turns lines of standard input into events for the program and into a user's actions on its
 * windows. A reader thread passes each line through `later` to the runtime's thread, where the
 * program's handlers expect to be called. A line whose `cmd` is one of the controls is answered
 * with its `id`; any other goes to the program as a message from the page. The event objects fill
 * the slots a handler may use, and their lambdas write to locals of the control, so a handler has
 * to decide before it returns.
 */
#include <windows.h>

#include <shellapi.h>
#include <shlwapi.h>

#include <iostream>
#include <map>
#include <thread>

#include "base/json_read.h"
#include "base/settings.h"
#include "platform/windows/win32.h"
#include "webview2/runtime.h"

namespace tarvel::webview2_double {
namespace {

// Null means that the address is outside the program's filter, or that the handler set no
// response.
Json request(const Json& args) {
    const std::string uri = args.at("uri");
    if (!PathMatchSpecW(wide(uri).c_str(), wide(runtime.told.value("filter", "")).c_str())) return nullptr;
    Json answer;
    Object& event = Object::make("WebResourceRequestedEventArgs")
                        .on<3>([&](Object** asked) { *asked = &Object::make("WebResourceRequest").gives<3>(uri); })
                        .on<5>([&](Object* response) -> HRESULT {
                            // As the runtime does: a request is answered with a response, or left to the network.
                            if (!response) return E_POINTER;
                            // The response object has no content to read. `create_response` left
                            // that in `runtime.response`, so this takes the response made last to
                            // be the one given here.
                            answer = runtime.response;
                            return S_OK;
                        });
    runtime.on_resource.invoke(runtime.view, &event);
    return answer;
}

// Returns the state that the handler chose, or 0 when it chose none.
Json permission(const Json& args) {
    int state = 0;
    Object& event = Object::make("PermissionRequestedEventArgs")
                        .gives<3>(args.at("uri"))
                        .on<4>([&](int* kind) { *kind = args.at("kind"); })
                        .on<7>([&](int chosen) { state = chosen; });
    runtime.on_permission.invoke(runtime.view, &event);
    return state;
}

Json new_window(const Json&) {
    bool handled = false;
    Object& event = Object::make("NewWindowRequestedEventArgs").on<6>([&](BOOL value) { handled = value; });
    runtime.on_new_window.invoke(runtime.view, &event);
    return {{"handled", handled}};
}

// Names the icon by its window and the id 0. No flags are set, so modifying with it changes
// nothing and merely tells whether the icon exists.
NOTIFYICONDATAW tray_icon() {
    return {.cbSize = sizeof(NOTIFYICONDATAW), .hWnd = FindWindowW(L"tarvel-tray", nullptr)};
}

/// The items of the menu that is open, if one is.
Json open_menu() {
    // "#32768" is the window class of Windows menus. With no menu open the handle is null,
    // `GetMenuItemCount` returns -1, and the list stays empty.
    HWND popup = FindWindowW(L"#32768", nullptr);
    Json items = Json::array();
    const auto menu = reinterpret_cast<HMENU>(popup ? SendMessageW(popup, MN_GETHMENU, 0, 0) : 0);
    for (int position = 0; position < GetMenuItemCount(menu); ++position) {
        std::array<wchar_t, 100> text{};
        GetMenuStringW(menu, position, text.data(), text.size(), MF_BYPOSITION);
        items.push_back(narrow(text.data()));
    }
    return items;
}

Json state(const Json&) {
    std::array<wchar_t, 100> title{};
    GetWindowTextW(runtime.parent, title.data(), title.size());
    NOTIFYICONDATAW icon = tray_icon();
    return {{"webView", runtime.told},
            {"title", narrow(title.data())},
            {"shown", IsWindowVisible(runtime.parent) && !IsIconic(runtime.parent)},
            {"inTray", Shell_NotifyIconW(NIM_MODIFY, &icon) != FALSE},
            {"menu", open_menu()}};
}

// Takes the icon away and then broadcasts what the shell sends when a new taskbar appears. The
// icon has to go first, or a program that ignores the message would still seem to have put it
// back.
void restart_explorer() {
    NOTIFYICONDATAW icon = tray_icon();
    if (!Shell_NotifyIconW(NIM_DELETE, &icon)) fault("there was no tray icon to lose");
    PostMessageW(HWND_BROADCAST, RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
}

// An open menu runs its own message loop on the thread of its window, and takes the key from that
// thread's queue.
void press_in_menu(WPARAM key) {
    PostMessageW(tray_icon().hWnd, WM_KEYDOWN, key, 0);
}

Json user(const Json& args) {
    // Most of these post a message and return, so the answer to the line may come before the
    // program has acted. The tray clicks imitate the shell, which reports the mouse message in the
    // last parameter. An unknown name throws in `at`.
    static const std::map<std::string, void (*)()> actions{
        {"close", [] { PostMessageW(runtime.parent, WM_SYSCOMMAND, SC_CLOSE, 0); }},
        {"minimise", [] { ShowWindow(runtime.parent, SW_MINIMIZE); }},
        {"shrink", [] { SetWindowPos(runtime.parent, nullptr, 0, 0, 100, 100, SWP_NOZORDER); }},
        {"left-click tray", [] { PostMessageW(tray_icon().hWnd, WM_APP, 0, WM_LBUTTONUP); }},
        {"right-click tray", [] { PostMessageW(tray_icon().hWnd, WM_APP, 0, WM_RBUTTONUP); }},
        {"up", [] { press_in_menu(VK_UP); }},
        {"enter", [] { press_in_menu(VK_RETURN); }},
        {"restart explorer", restart_explorer},
    };
    actions.at(args.at("does"))();
    return nullptr;
}

void handle_line(const std::string& line) {
    static const std::map<std::string, Json (*)(const Json&)> controls{
        {"double|request", request},
        {"double|permission", permission},
        {"double|new_window", new_window},
        {"double|state", state},
        {"double|user", user},
    };
    const Json message = Json::parse(line);
    if (const auto control = controls.find(message.at("cmd")); control != controls.end()) {
        print_line(json_text({{"id", message.at("id")}, {"ok", true}, {"value", control->second(message.at("args"))}}));
        return;
    }
    const std::string source =
        message.contains("origin") ? message.value("origin", "") + "/" : runtime.told.value("url", "");
    runtime.on_message.invoke(runtime.view,
                              &Object::make("WebMessageReceivedEventArgs").gives<3>(source).gives<5>(line));
}

void read_input() {
    bool driven = false;
    // The task holds a copy of the line, as this thread reads on into the same string. `driven`
    // turns true after the first line, so an input that is empty from the start closes nothing.
    for (std::string line; std::getline(std::cin, line); driven = true) later([line] { handle_line(line); });
    // A copy that the installer has started has no test at its input, and stays.
    if (driven) PostMessageW(FindWindowW(wide(settings::kIdentifier).c_str(), nullptr), WM_CLOSE, 0, 0);
}

}  // namespace

/// The control "double|request", for a test that loads the double into its own process and has no lines to send.
extern "C" __declspec(dllexport) void RequestResource(const char* uri) {
    request({{"uri", uri}});
}

void print_line(std::string_view text) {
    // `endl` flushes, so a test waiting at the other end of a pipe gets the line at once.
    std::cout << text << std::endl;
}

void start_controls() {
    // Detached because the thread blocks in `getline` until the input ends.
    std::thread(read_input).detach();
}

}  // namespace tarvel::webview2_double
