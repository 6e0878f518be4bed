#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "base/result.h"
#include "platform/path.h"

// The company's catalog on disk. Each distinct text gets a folder of its own, which is never changed or deleted, so
// that a running Codex never sees a marketplace change under it.

namespace tarvel {

struct CuratedSnapshot {
    Path dir;
    std::set<std::string> plugin_names;
};

/// Checks the catalog `document` and stores it byte for byte in the Codex home, unless it is there already.
/// A document that is refused writes nothing. Safe beside other writers, in any process.
Result<CuratedSnapshot> write_curated_snapshot(std::string_view document);

/// `write_curated_snapshot` for a sync, which goes on without one: a failure only reaches the activity log.
std::optional<CuratedSnapshot> refresh_curated_snapshot(std::string_view document);

}  // namespace tarvel
