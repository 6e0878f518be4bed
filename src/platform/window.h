#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"
#include "platform/path.h"

// The program's one window, filled by a web view. Main thread only.
// The page finds `window.chrome.webview`, with `postMessage(text)` and "message" events, whichever web view it is.

namespace tarvel {

/// In logical pixels.
struct WindowSize {
    int width;
    int height;
};

struct WindowOptions {
    std::string title;
    std::string url;
    WindowSize size;
    WindowSize minimum_size;
    /// A visible window also takes the focus. The page of a hidden one loads and draws all the same.
    bool visible;
    std::string icon_png;
    /// Runs in every document before the document's own scripts.
    std::string init_script;
    /// For WebView2 only.
    std::optional<std::string> browser_arguments;
    /// Where the web view keeps local storage and caches.
    Path data_folder;
};

struct Asset {
    std::string bytes;
    std::string_view media_type;
};

/// `started` comes when a new document has replaced the old one, before any message of the new one.
enum class PageLoad { started, finished };

/// None of these may throw.
struct WindowHandlers {
    /// Answers a request under `application_origin`. The path is still percent-encoded, and has no query.
    std::function<Result<Asset>(std::string_view path)> asset;
    /// `origin` is the sender's scheme, host and port as the web view vouches for them.
    std::function<void(std::string_view origin, std::string_view text)> message;
    std::function<void(PageLoad)> page_load;
    /// The window never closes by itself.
    std::function<void()> close_requested;
};

/// Scheme and host under which the web view asks `WindowHandlers::asset`, without a final slash.
std::string_view application_origin();

Result<void> create_window(const WindowOptions& options, WindowHandlers handlers);

// These do nothing while there is no window.

/// Shows the window, restores it if it is minimised, and gives it the focus.
void show_window();
void hide_window();
/// Sends the page a "message" event whose `data` is the parsed `json`.
void post_to_page(std::string_view json);
void run_in_page(std::string_view script);

}  // namespace tarvel
