#pragma once

#include <gtk/gtk.h>

#include "platform/window.h"

namespace tarvel {

/// The web view, already loading `options.url`. `handlers` must outlive it.
GtkWidget* create_web_view(const WindowOptions& options, const WindowHandlers& handlers);

}  // namespace tarvel
