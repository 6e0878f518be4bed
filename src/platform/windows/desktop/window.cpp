#include "platform/window.h"

#include <algorithm>

#include "platform/windows/desktop/native_window.h"
#include "platform/windows/desktop/web_view.h"

namespace tarvel {
namespace {

constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
constexpr WORD kProgramIconResource = 1;

HWND main_window = nullptr;
WindowSize minimum_size{};
WindowHandlers window_handlers;

/// The size in pixels, frame included, that leaves `inner` for the page on the window's present monitor.
POINT outer_size(HWND window, WindowSize inner) {
    const UINT dpi = GetDpiForWindow(window);
    const auto pixels = [&](int length) { return MulDiv(length, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI); };
    RECT frame{0, 0, pixels(inner.width), pixels(inner.height)};
    AdjustWindowRectExForDpi(&frame, kStyle, FALSE, 0, dpi);
    return {frame.right - frame.left, frame.bottom - frame.top};
}

void place(HWND window, const RECT& frame) {
    SetWindowPos(window, nullptr, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void centre(HWND window, WindowSize inner) {
    MONITORINFO monitor{.cbSize = sizeof monitor};
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const POINT size = outer_size(window, inner);
    const RECT& desk = monitor.rcWork;
    const LONG left = std::max(desk.left, (desk.left + desk.right - size.x) / 2);
    const LONG top = std::max(desk.top, (desk.top + desk.bottom - size.y) / 2);
    place(window, {left, top, std::min(desk.right, left + size.x), std::min(desk.bottom, top + size.y)});
}

LRESULT CALLBACK on_window_message(HWND window, UINT message, WPARAM first, LPARAM second) {
    switch (message) {
        case WM_CLOSE:
            window_handlers.close_requested();
            return 0;
        case WM_SIZE:
            web_view::fill(window);
            return 0;
        case WM_MOVE:
            web_view::follow_parent();
            return 0;
        case WM_SETFOCUS:
            web_view::focus();
            return 0;
        case WM_GETMINMAXINFO:
            reinterpret_cast<MINMAXINFO*>(second)->ptMinTrackSize = outer_size(window, minimum_size);
            return 0;
        case WM_DPICHANGED:
            place(window, *reinterpret_cast<const RECT*>(second));
            return 0;
        default:
            return DefWindowProcW(window, message, first, second);
    }
}

Result<HWND> create_frame(const WindowOptions& options) {
    HINSTANCE program = GetModuleHandleW(nullptr);
    const WNDCLASSEXW type{.cbSize = sizeof type,
                           .lpfnWndProc = on_window_message,
                           .hInstance = program,
                           .hIcon = LoadIconW(program, MAKEINTRESOURCEW(kProgramIconResource)),
                           .hCursor = LoadCursorW(nullptr, IDC_ARROW),
                           .hbrBackground = GetSysColorBrush(COLOR_WINDOW),
                           .lpszClassName = L"TarvelWindow",
                           .hIconSm = icon_from_png(options.icon_png)};
    TRY(outcome(RegisterClassExW(&type)));
    HWND window = CreateWindowExW(0, type.lpszClassName, wide(options.title).c_str(), kStyle, CW_USEDEFAULT,
                                  CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, program, nullptr);
    if (!window) return system_failure();
    centre(window, options.size);
    return window;
}

}  // namespace

Result<void> create_window(const WindowOptions& options, WindowHandlers handlers) {
    minimum_size = options.minimum_size;
    window_handlers = std::move(handlers);
    HWND frame = TRY(create_frame(options));
    TRY(web_view::create(frame, options, window_handlers));
    main_window = frame;
    if (options.visible) show_window();
    return {};
}

void show_window() {
    if (!main_window) return;
    ShowWindow(main_window, SW_SHOW);
    if (IsIconic(main_window)) ShowWindow(main_window, SW_RESTORE);
    SetForegroundWindow(main_window);
    web_view::focus();
}

void hide_window() {
    if (main_window) ShowWindow(main_window, SW_HIDE);
}

}  // namespace tarvel
