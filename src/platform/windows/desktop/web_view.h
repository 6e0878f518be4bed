#pragma once

#include "platform/window.h"
#include "platform/windows/win32.h"

// The WebView2 control that fills the window. The other functions do nothing until it has been created.

namespace tarvel::web_view {

/// Creates the control inside `parent`, and starts to load the page. `handlers` must live as long as the process.
Result<void> create(HWND parent, const WindowOptions& options, const WindowHandlers& handlers);

void fill(HWND parent);
/// The control's pop-ups are windows of their own, and follow the parent only when told.
void follow_parent();
void focus();

}  // namespace tarvel::web_view
