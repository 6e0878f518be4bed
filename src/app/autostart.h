#pragma once

#include "base/result.h"
#include "platform/path.h"

// Starting, hidden in the tray, when the user signs in to the system.

namespace tarvel {

/// False when the system started us at sign-in.
bool is_manual_launch();

/// Turns the start at sign-in on, once for each user: not for one who has turned it off, and not in a developer build.
void apply_first_run_autostart();

/// The user's own choice, which is remembered across installations.
Result<void> set_autolaunch(bool enable);

Result<bool> autolaunch_is_enabled();

/// Whether `executable` lies in a build tree rather than an installation.
bool is_developer_build(const Path& executable);

}  // namespace tarvel
