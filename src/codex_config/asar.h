#pragma once

#include <string>

#include "base/result.h"
#include "platform/path.h"

namespace tarvel {

/// The text of the "package.json" in a packed application archive. Reads only the archive's index and that file.
Result<std::string> read_asar_manifest(const Path& archive);

}  // namespace tarvel
