#pragma once

// A double of the WebView2 runtime. It shows no page: a test plays the page and the user, in lines on standard input
// and output as for `tarvel-headless`.

#include <functional>
#include <string_view>

#include "base/json.h"
#include "webview2/objects.h"

namespace tarvel::webview2_double {

struct Runtime {
    HWND parent = nullptr;
    Object* view = nullptr;
    /// What the program has told the runtime so far.
    Json told = Json::object();
    Peer on_content_loading;
    Peer on_navigation_completed;
    Peer on_permission;
    Peer on_message;
    Peer on_new_window;
    Peer on_resource;
    /// The response that the program made last.
    Json response;
};

inline Runtime runtime;

/// Has the thread that created the runtime run `task` from its message loop. From any thread.
void later(std::function<void()> task);

void print_line(std::string_view text);

/// Starts to take the test's lines. When they end, the user quits the program.
void start_controls();

}  // namespace tarvel::webview2_double
