#pragma once

#include <functional>

#include "host/command.h"

namespace tarvel::host {

/// A group of the host's own operations. The access check lets the page reach only those that are granted.
struct Plugin {
    Commands commands;
    /// Ends whatever the page has started, when a new document replaces it and when the process exits.
    std::function<void()> on_page_gone;
};

// Operations on the application, its events and its paths. They are always there.
Plugin core_plugin();

Plugin deep_link_plugin();
Plugin dialog_plugin();
Plugin file_system_plugin();
Plugin opener_plugin();
Plugin process_plugin();
Plugin shell_plugin();
Plugin updater_plugin();

}  // namespace tarvel::host
