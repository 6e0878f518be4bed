#pragma once

#include <string>

#include "platform/windows/win32.h"

namespace tarvel {

/// A window that only receives messages and is never shown. It is a top-level one, so that broadcasts reach it.
Result<HWND> create_hidden_window(const std::wstring& class_name, WNDPROC procedure);

/// An icon that lives as long as the process. Null when `png` is no picture.
HICON icon_from_png(std::string png);

/// Handles the thread's messages until `done` is set. False when the loop was told to quit first.
bool pump_messages_until(const bool& done);

}  // namespace tarvel
