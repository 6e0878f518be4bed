#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

// The program's one tray icon. Main thread only.

namespace tarvel {

/// An item without an id is a separator.
struct TrayItem {
    std::string id;
    std::string text;
};

/// The handlers must not throw.
struct Tray {
    std::string id;
    std::string tooltip;
    std::string icon_png;
    std::vector<TrayItem> menu;
    std::function<void(std::string_view id)> item_chosen;
    /// The left button was released on the icon. It does not open the menu.
    std::function<void()> clicked;
};

Result<void> create_tray(Tray tray);

void set_tray_item_text(std::string_view id, std::string_view text);

/// Takes the icon away, which the system may not do by itself when the process ends.
void remove_tray();

}  // namespace tarvel
