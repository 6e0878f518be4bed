#pragma once

#include "host/context.h"

namespace tarvel {

/// The application's names, settings, page and icon. Without them there is no application, so a failure ends the
/// process.
host::Context build_context_or_exit();

}  // namespace tarvel
