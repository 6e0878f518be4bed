/*
 * Turns a caller's input into a stored automation. Creating fills in an id, target type and
 * project before the record is built, while updating reads the stored record and lays the given
 * fields over it. Both end in `Persist` and hand back the record only when that has succeeded.
 */
#include "automation/ops.h"

#include <algorithm>

#include "automation/quoting.h"
#include "automation/storage.h"
#include "automation/table.h"
#include "platform/random.h"

namespace tarvel::automation {
namespace {

constexpr std::string_view kProjectNeededText =
    "create: project automation 必须指定 --project-id（或至少一个 --cwd 用于推导）。"
    "缺省会写入 project_id=NULL 的任务，Codex 重启后 Scheduled 不显示且永不触发。"
    "请传当前项目的绝对路径；若当前会话没有项目，请先让用户选择一个项目再创建";

std::string genID() {
    return "tarvel-" + random_hex(8);
}

}  // namespace

Result<Automation> Create(const Path& codexHome, Input in, const ZonedTime& now) {
    if (in.ID.empty()) in.ID = genID();
    if (in.TargetType.empty()) in.TargetType = "project";
    // The Codex app neither shows nor fires a project automation without its project, so an empty folder cannot be it.
    if (in.TargetType == "project" && in.ProjectID.empty()) {
        // Empty entries are passed over: {"", "/work/app"} gives "/work/app", while {""} fails
        // just as an empty list does.
        const auto folder = std::ranges::find_if_not(in.Cwds, &std::string::empty);
        if (folder == in.Cwds.end()) return fail(kProjectNeededText);
        in.ProjectID = *folder;
    }
    const Automation automation = TRY(New(in, now));
    TRY(Persist(automation, codexHome));
    return automation;
}

Result<Automation> Update(const Path& codexHome, const Input& in, const ZonedTime& now) {
    if (in.ID.empty()) return fail("id is required for update");
    auto stored = TRY(Get(codexHome, in.ID));
    if (!stored) return fail("automation {} not found", in_quotes(in.ID));
    Automation& automation = *stored;

    // Empty means not given, so an update can replace one of these values but cannot blank it.
    for (const auto field : {&Input::Name, &Input::Prompt, &Input::Model, &Input::ReasoningEffort, &Input::TargetType,
                             &Input::ProjectID}) {
        if (!(in.*field).empty()) automation.*field = in.*field;
    }
    if (!in.Cwds.empty()) automation.Cwds = in.Cwds;
    // Rules are compared as text, so "freq=daily" against a stored "FREQ=DAILY" counts as a change
    // and computes the next run afresh.
    if (!in.RRule.empty() && in.RRule != automation.RRule) TRY(automation.reschedule(in.RRule, now));
    automation.UpdatedAtMs = now.unix_ms;
    TRY(Persist(automation, codexHome));
    return automation;
}

}  // namespace tarvel::automation
