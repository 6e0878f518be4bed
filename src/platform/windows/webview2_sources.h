#pragma once

#include "platform/webview2_loader.h"

namespace tarvel::webview2 {

/// This process's variables, this machine's registry, and this program's names.
LoaderSources loader_sources();

}  // namespace tarvel::webview2
