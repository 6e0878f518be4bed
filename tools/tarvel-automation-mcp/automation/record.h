#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "automation/next_run.h"

namespace tarvel::automation {

/// What a caller may choose of an automation. An empty value is one that was not given.
struct Input {
    std::string ID;
    std::string Name;
    std::string Prompt;
    std::string RRule;
    std::string Model;
    std::string ReasoningEffort;
    std::string TargetType;
    std::string ProjectID;
    std::vector<std::string> Cwds;
};

/// One scheduled task of the Codex desktop app. Times are Unix milliseconds, and 0 is none.
struct Automation : Input {
    std::string Status;
    std::int64_t NextRunAtMs = 0;
    std::int64_t CreatedAtMs = 0;
    std::int64_t UpdatedAtMs = 0;

    /// The text of its "automation.toml".
    std::string ToTOML() const;

    /// Takes `rule` as its schedule, from `now` on. An error changes nothing.
    Result<void> reschedule(const std::string& rule, const ZonedTime& now);
};

/// An active automation that works in its project, unless `in` names other folders.
Result<Automation> New(const Input& in, const ZonedTime& now);

}  // namespace tarvel::automation
