#pragma once

#include <optional>
#include <string>

#include "base/json_fwd.h"
#include "history/turn_error.h"

namespace tarvel {

/// What a rollout tells of one turn of the model.
struct TurnFacts {
    std::string session_id;
    std::optional<std::string> turn_id;
    std::optional<std::string> cwd;
    std::optional<std::string> model;
    std::optional<std::string> reasoning_effort;
    std::optional<std::string> provider;
    std::optional<std::string> endpoint;
    std::optional<std::string> started_at;
    std::string completed_at;
    std::optional<std::string> response_id;
    std::optional<TurnError> error;  ///< None for an answer.
};

/// The payload of the turn's activity event: where it ran, how long it took, and at which stage and why it failed.
Json classify_failed_turn(const TurnFacts& facts);

}  // namespace tarvel
