/*
 * Puts an icon with a menu into the taskbar's notification area and passes clicks on to the
 * handlers in `tray`. A hidden window receives the icon's events, the menu's commands and the news
 * of a restarted taskbar. The description, the icon data and the menu are shared state that
 * create_tray fills before that window exists.
 */
#include "platform/tray.h"

#include <windows.h>

#include <shellapi.h>

#include <algorithm>

#include "platform/windows/desktop/native_window.h"

namespace tarvel {
namespace {

constexpr UINT kIconEvent = WM_APP;

Tray tray;
NOTIFYICONDATAW icon{};
HMENU menu = nullptr;

/// Command 0 means that nothing was chosen.
UINT command_of(std::size_t position) {
    // The first item, at position 0, gets command 1.
    return static_cast<UINT>(position) + 1;
}

Result<void> build_menu() {
    menu = CreatePopupMenu();
    for (std::size_t position = 0; position < tray.menu.size(); ++position) {
        const TrayItem& item = tray.menu[position];
        // An item without an id is a separator. It still uses up a command number, so that
        // commands and positions stay in step.
        const UINT kind = item.id.empty() ? MF_SEPARATOR : MF_STRING;
        TRY(outcome(AppendMenuW(menu, kind, command_of(position), wide(item.text).c_str())));
    }
    return {};
}

void open_menu() {
    POINT pointer{};
    GetCursorPos(&pointer);
    // Without the two calls around it, the menu would stay open after a click elsewhere.
    SetForegroundWindow(icon.hWnd);
    // The choice is not returned here: it arrives at the window as WM_COMMAND.
    TrackPopupMenu(menu, TPM_RIGHTBUTTON | TPM_BOTTOMALIGN, pointer.x, pointer.y, 0, icon.hWnd, nullptr);
    PostMessageW(icon.hWnd, WM_NULL, 0, 0);
}

LRESULT CALLBACK on_tray_message(HWND window, UINT message, WPARAM first, LPARAM second) {
    static const UINT taskbar_created = RegisterWindowMessageW(L"TaskbarCreated");
    if (message == taskbar_created) {
        // Explorer has started again, and has forgotten every icon.
        Shell_NotifyIconW(NIM_ADD, &icon);
    } else if (message == kIconEvent && second == WM_LBUTTONUP) {
        tray.clicked();
    } else if (message == kIconEvent && second == WM_RBUTTONUP) {
        open_menu();
    } else if (message == WM_COMMAND) {
        // Undoes command_of: command 3 is position 2. Command 0 wraps round to a huge number,
        // which the size check turns away.
        const std::size_t position = LOWORD(first) - command_of(0);
        if (position < tray.menu.size()) tray.item_chosen(tray.menu[position].id);
    } else if (message != WM_CLOSE) {
        // WM_CLOSE does not get here, since the default handling would destroy the window that the
        // icon reports to.
        return DefWindowProcW(window, message, first, second);
    }
    return 0;
}

}  // namespace

Result<void> create_tray(Tray description) {
    tray = std::move(description);
    TRY(build_menu());
    icon.cbSize = sizeof icon;
    icon.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    icon.uCallbackMessage = kIconEvent;
    icon.hIcon = icon_from_png(tray.icon_png);
    if (!icon.hIcon) return fail("the tray icon is no picture");
    // Cuts a long tooltip so that the last element of the zeroed array stays zero and ends the
    // text.
    wide(tray.tooltip).copy(icon.szTip, std::size(icon.szTip) - 1);
    icon.hWnd = TRY(create_hidden_window(wide(tray.id), on_tray_message));
    // At sign-in we may be quicker than the taskbar. That is no failure: it announces itself when it is there.
    Shell_NotifyIconW(NIM_ADD, &icon);
    return {};
}

void set_tray_item_text(std::string_view id, std::string_view text) {
    const auto item = std::ranges::find(tray.menu, id, &TrayItem::id);
    // An unknown id changes nothing. For a known one the menu alone gets the new text, and the
    // item in `tray` keeps its old one.
    if (item == tray.menu.end()) return;
    const UINT command = command_of(static_cast<std::size_t>(item - tray.menu.begin()));
    ModifyMenuW(menu, command, MF_BYCOMMAND | MF_STRING, command, wide(text).c_str());
}

void remove_tray() {
    // The window handle is null until create_tray has made the window, so calling this earlier
    // does nothing.
    if (icon.hWnd) Shell_NotifyIconW(NIM_DELETE, &icon);
}

}  // namespace tarvel
