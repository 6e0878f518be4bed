#pragma once

#include <string_view>

#include "base/result.h"

// All that the application's own page may ask of the host. A page of any other origin may ask nothing.

namespace tarvel::host {

/// A "plugin:module|operation" needs a row in the grant table. The program's own commands need none.
bool is_granted(std::string_view command);

/// The page may start one program: the sidecar "binaries/codex", with any arguments.
Result<void> check_spawn_scope(std::string_view program, bool sidecar);

/// The page may open web, mail and telephone addresses.
Result<void> check_opener_scope(std::string_view url);

}  // namespace tarvel::host
