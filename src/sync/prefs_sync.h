#pragma once

#include <string>
#include <string_view>

#include "base/result.h"

namespace tarvel {

/// Brings the user's own text in `AGENTS.md` and the admin server's copy in step, so that it follows the user between
/// machines. Records the outcome in the activity log, and answers a message for the user. A plan that lacks the
/// feature is no failure. Call it with no lock held.
Result<std::string> sync_prefs_worker(std::string_view admin_base);

}  // namespace tarvel
