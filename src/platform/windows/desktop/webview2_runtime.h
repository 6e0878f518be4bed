#pragma once

#include <string>

#include "base/result.h"
#include "platform/path.h"
#include "platform/windows/desktop/webview2.h"

namespace tarvel::webview2 {

/// Finds the runtime that the machine's settings choose and starts it, handling the thread's messages meanwhile.
/// When there is none, the error tells the user what to install, or which of those settings to ask IT about.
Result<ComPtr<Environment>> start_runtime(const Path& data_folder, std::string_view browser_arguments);

/// A web view inside `parent`. Handles the thread's messages until it is there.
Result<ComPtr<Controller>> create_controller(Environment& environment, HWND parent);

/// Returns when `script` is sure to run in every document from the next one on.
Result<void> add_document_script(WebView& view, const std::wstring& script);

/// The result of one of the runtime's methods.
Result<void> checked(HRESULT status);

}  // namespace tarvel::webview2
