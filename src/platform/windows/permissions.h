#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "base/result.h"
#include "platform/path.h"

namespace tarvel {

/// A self-contained security descriptor that holds an access list.
using Permissions = std::vector<std::byte>;

/// Nullopt when the file is missing, or lies on a volume that has no access lists.
Result<std::optional<Permissions>> permissions_of(const Path& file);

/// Full access for this user and for the system, and nothing inherited from the folder.
Result<Permissions> owner_only_permissions();

}  // namespace tarvel
