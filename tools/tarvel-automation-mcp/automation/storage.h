#pragma once

#include <string>

#include "automation/record.h"
#include "platform/path.h"

// The Codex desktop app keeps each automation twice: as a row, and as a folder named after its id.

namespace tarvel::automation {

/// Refuses an id that, on any system, could name something other than its own folder.
Result<void> check_id(std::string_view id);

/// The row first, then the file. When the file fails, a row that was new goes again, and one that was there keeps
/// the new values.
Result<void> Persist(const Automation& automation, const Path& codexHome);

/// Removes the row and the folder. Answers whether there was a row.
Result<bool> Delete(const Path& codexHome, const std::string& id);

}  // namespace tarvel::automation
