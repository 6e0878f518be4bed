/*
 * Provides hidden windows, icons and the message loop for the thread that calls them. Messages
 * taken by the loop are dispatched to the window procedures given at creation.
 */
#include "platform/windows/desktop/native_window.h"

namespace tarvel {

Result<HWND> create_hidden_window(const std::wstring& class_name, WNDPROC procedure) {
    const WNDCLASSW type{
        .lpfnWndProc = procedure, .hInstance = GetModuleHandleW(nullptr), .lpszClassName = class_name.c_str()};
    // Registering the same class name twice fails, so each hidden window needs a name of its own.
    TRY(outcome(RegisterClassW(&type)));
    HWND window = CreateWindowExW(WS_EX_TOOLWINDOW, type.lpszClassName, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                  type.hInstance, nullptr);
    if (!window) return system_failure();
    return window;
}

HICON icon_from_png(std::string png) {
    constexpr DWORD kIconFormat = 0x30000;
    return CreateIconFromResourceEx(reinterpret_cast<BYTE*>(png.data()), png.size(), TRUE, kIconFormat, 0, 0, 0);
}

// `done` is a reference that a message handler sets during DispatchMessageW. It is looked at only
// between messages, as GetMessageW blocks while none is waiting.
bool pump_messages_until(const bool& done) {
    while (!done) {
        MSG message{};
        if (GetMessageW(&message, nullptr, 0, 0) <= 0) {
            // The request to quit is meant for every loop that runs, the outer ones too.
            PostQuitMessage(0);
            return false;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return true;
}

}  // namespace tarvel
