#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/json_fwd.h"
#include "base/result.h"

namespace tarvel {

/// What Codex has distilled from one past session.
struct MemoryEntry {
    std::string thread_id;
    std::string summary;
    std::string raw;
    std::int64_t usage_count;
    std::int64_t generated_at;

    Json to_json() const;
};

/// The 200 latest, from Codex's own database, which is opened for reading only. Empty when there is no database.
/// A row with a value of the wrong type is left out.
Result<std::vector<MemoryEntry>> codex_memories();

}  // namespace tarvel
