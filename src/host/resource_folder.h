#pragma once

#include <string_view>

#include "base/result.h"
#include "platform/path.h"

namespace tarvel::host {

/// Where the files that ship with the program lie: beside the executable.
Result<Path> resource_folder();

/// Where the shipped program `name` lies, if it is there at all. `name` has no ".exe".
Result<Path> sidecar_path(std::string_view name);

}  // namespace tarvel::host
