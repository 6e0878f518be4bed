/*
 * Carries out the tool's actions on scheduled tasks: each finds the Codex home, calls the storage
 * operation, and words the result for the user. A failure is passed up with a prefix naming the
 * action. Answers to a change end with the restart notice; a list, or a deletion that found
 * nothing, goes without.
 */
#include "actions.h"

#include "automation/ops.h"
#include "automation/storage.h"
#include "automation/table.h"
#include "base/clock.h"
#include "platform/environment.h"

namespace tarvel::automation {
namespace {

constexpr std::string_view kRestartNotice = "\n注意：Codex 只在启动时加载定时任务，请重启 Codex 使本次改动生效。";

/// Where the Codex desktop app looks. Unlike the desktop program, it never consults `HOME`.
Path codexHome() {
    // An empty `CODEX_HOME` counts as unset. Then `C:\Users\me` in `USERPROFILE` gives
    // `C:\Users\me\.codex`; with neither set, the path is a relative `.codex`.
    if (const std::string chosen = env_var("CODEX_HOME").value_or(""); !chosen.empty()) return chosen;
    return (Path(env_var("USERPROFILE").value_or("")) / ".codex").lexically_normal();
}

// A new task needs all three fields, while an update or a deletion gets by with the id.
bool has_task(const Input& in) {
    return !in.Name.empty() && !in.Prompt.empty() && !in.RRule.empty();
}

bool has_id(const Input& in) {
    return !in.ID.empty();
}

Result<std::string> create_automation(const Input& in) {
    const ZonedTime now{unix_millis()};
    const Automation created = TRY(prefixed("create failed: ", Create(codexHome(), in, now)));
    return fmt::format("已创建定时任务「{}」(id={})，首次触发 {}（本地时间）。{}", created.Name, created.ID,
                       ZonedTime{created.NextRunAtMs}.text(), kRestartNotice);
}

Result<std::string> update_automation(const Input& in) {
    const ZonedTime now{unix_millis()};
    const Automation updated = TRY(prefixed("update failed: ", Update(codexHome(), in, now)));
    return fmt::format("已更新定时任务「{}」(id={})。{}", updated.Name, updated.ID, kRestartNotice);
}

Result<std::string> delete_automation(const Input& in) {
    const bool deleted = TRY(prefixed("delete failed: ", Delete(codexHome(), in.ID)));
    // A missing task is a normal answer, not an error, so deleting twice does no harm.
    if (!deleted) return fmt::format("未找到 id={} 的定时任务（可能已删除）。", in.ID);
    return fmt::format("已删除定时任务 id={}。{}", in.ID, kRestartNotice);
}

Result<std::string> list_automations(const Input&) {
    const auto summaries = TRY(prefixed("list failed: ", List(codexHome())));
    if (summaries.empty()) return "当前没有定时任务。";
    std::string report = fmt::format("共 {} 个定时任务：\n", summaries.size());
    for (const Summary& it : summaries) {
        // A time of 0 or less means that no run is due, and shows as "-" instead of a date in
        // 1970.
        const std::string next = it.NextRunAtMs > 0 ? ZonedTime{it.NextRunAtMs}.text() : "-";
        report += fmt::format("- [{}] {} (id={}) rrule={} 下次={}\n", it.Status, it.Name, it.ID, it.RRule, next);
    }
    return report;
}

}  // namespace

// Each action pairs a check of the input with the function to run. The functions here do not
// repeat the check.
constexpr Action kCreate{has_task, create_automation};
constexpr Action kUpdate{has_id, update_automation};
constexpr Action kDelete{has_id, delete_automation};
constexpr Action kList{[](const Input&) { return true; }, list_automations};

}  // namespace tarvel::automation
