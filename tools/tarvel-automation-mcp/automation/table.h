#pragma once

#include <optional>
#include <string>
#include <vector>

#include "automation/record.h"
#include "platform/path.h"

// The table `automations` in the Codex desktop app's database. Each call has a connection of its own, and a database
// that does not exist yet has no rows.

namespace tarvel::automation {

struct Summary {
    std::string ID;
    std::string Name;
    std::string Status;
    std::string RRule;
    std::int64_t NextRunAtMs = 0;
    std::int64_t LastRunAtMs = 0;
};

/// The next to fire first, and those that never will last.
Result<std::vector<Summary>> List(const Path& codexHome);

Result<std::optional<Automation>> Get(const Path& codexHome, const std::string& id);

enum class RowWrite { created, updated };

/// Creates the database if need be. A row that exists keeps its creation time and its last run.
Result<RowWrite> WriteSQLite(const Automation& automation, const Path& codexHome);

enum class RowDeletion {
    deleted,
    none_found,
    /// None, but one whose id differs only in letter case, which on Windows has the same folder.
    only_case_twin,
};

Result<RowDeletion> delete_row(const Path& codexHome, const std::string& id);

}  // namespace tarvel::automation
