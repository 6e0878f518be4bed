#pragma once

#include "base/result.h"
#include "platform/path.h"

// What an update leaves behind it: the installer that it ran, and the folders of an installation that was killed.

namespace tarvel::host {

/// Where this run of the program writes a downloaded installer. Each run has a name of its own, as an installer that
/// still shows its window cannot be replaced.
Result<Path> installer_path();

/// Removes the installers that earlier updates ran, once they have ended, and the folders beside the program that an
/// installation left when it was killed. Gives the installer that started this copy a minute to end.
void remove_update_leftovers();

}  // namespace tarvel::host
