#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "activity/activity_log.h"
#include "history/failed_turn.h"
#include "history/rollout_reader.h"

namespace tarvel {

/// What `config.toml` adds to the rollouts. It is read once for all of them.
struct ManagedGateway {
    std::string endpoint;
    /// A gateway that refuses a token may quote it, and Codex records that answer as it came.
    std::string token;
};

/// Follows the lines of one rollout, and turns each answer and each failure into an activity event.
class TurnTracker {
public:
    TurnTracker(Path rollout, ManagedGateway gateway) : rollout_(std::move(rollout)), gateway_(std::move(gateway)) {}

    /// Takes the lines in their order. Nullopt for one that is neither an answer nor a failure.
    std::optional<ActivityEvent> follow(const RolloutLine& line);

private:
    void note_provider(const JsonView& settings);
    void note_turn_context(const RolloutLine& line);
    void note_event(const RolloutLine& line);
    ActivityEvent make_event(const RolloutLine& line, std::optional<TurnError> error);

    Path rollout_;
    ManagedGateway gateway_;
    /// What the lines so far have said. A fact holds until a later line replaces it.
    TurnFacts known_;
    std::uint64_t event_count_ = 0;
};

}  // namespace tarvel
