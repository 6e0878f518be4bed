#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "activity/activity_log.h"

// Our own activity log and the model turns in Codex's rollouts, as one list with the newest event first.

namespace tarvel {

/// The most recent 300 events.
std::vector<ActivityEvent> activity_log();

/// A JSON document with the whole log and up to 5,000 model turns.
std::string export_activity_audit();

/// Logs an error that the page did not catch.
void record_client_error(std::string_view message, std::optional<std::string_view> kind);

}  // namespace tarvel
