#pragma once

#include "base/json_fwd.h"
#include "platform/path.h"

namespace tarvel {

/// Null when the file is missing, unreadable or not JSON. Only for looking: before a write those are not the same.
Json read_json_file_or_null(const Path& path);

}  // namespace tarvel
