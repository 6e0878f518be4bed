/*
 * Builds an automation from a caller's input and renders it as TOML. A new record gets its
 * schedule through `reschedule`, as an update with a changed rule does, so the rule and its next
 * run are set together.
 */
#include "automation/record.h"

#include "automation/quoting.h"

namespace tarvel::automation {

std::string Automation::ToTOML() const {
    // Only the value is escaped; the key goes in as it is and must be a valid bare TOML key.
    const auto pair = [](std::string_view key, std::string_view value) {
        return fmt::format("{} = {}", key, tomlBasicString(value));
    };
    std::string text = "version = 1\n";
    const auto add = [&](std::string_view key, std::string_view value) { text += pair(key, value) + '\n'; };
    add("id", ID);
    add("kind", "cron");
    add("name", Name);
    add("prompt", Prompt);
    add("status", Status);
    add("rrule", RRule);
    // An optional value that is empty leaves its line out altogether.
    if (!Model.empty()) add("model", Model);
    if (!ReasoningEffort.empty()) add("reasoning_effort", ReasoningEffort);
    add("execution_environment", "local");
    if (!TargetType.empty()) {
        const std::string project = ProjectID.empty() ? "" : ", " + pair("project_id", ProjectID);
        // Gives, for example, target = { type = "project", project_id = "/work/app" }.
        text += fmt::format("target = {{ {}{} }}\n", pair("type", TargetType), project);
    }
    // The next run is not part of this text.
    return text + fmt::format("cwds = {}\ncreated_at = {}\nupdated_at = {}\n", tomlStringArray(Cwds), CreatedAtMs,
                              UpdatedAtMs);
}

Result<void> Automation::reschedule(const std::string& rule, const ZonedTime& now) {
    // This comes first because `TRY` leaves on an error, before either member has been touched.
    NextRunAtMs = TRY(prefixed("compute next_run_at: ", NextRunAt(rule, now)));
    RRule = rule;
    return {};
}

Result<Automation> New(const Input& in, const ZonedTime& now) {
    if (in.ID.empty() || in.Name.empty() || in.Prompt.empty() || in.RRule.empty()) {
        return fail("id/name/prompt/rrule are required");
    }
    Automation automation{in, "ACTIVE"};
    TRY(automation.reschedule(in.RRule, now));
    if (in.Cwds.empty() && !in.ProjectID.empty()) automation.Cwds = {in.ProjectID};
    automation.CreatedAtMs = automation.UpdatedAtMs = now.unix_ms;
    return automation;
}

}  // namespace tarvel::automation
