/*
 * Sorts one line of output by its id into a typed reply. A line that is not JSON, or has another
 * id or none, gives nullopt. An error from the server becomes a failed reply instead, so that
 * whoever waits hears of it rather than running into the time limit.
 */
#include "plugins/app_server_reply.h"

#include <algorithm>

#include "base/json_read.h"

namespace tarvel {
namespace {

Result<RuntimeSkill> read_skill(const Json& json) {
    RuntimeSkill skill{};
    TRY(read_into(skill.name, json, "name"));
    TRY(read_into(skill.path, json, "path"));
    TRY(read_into(skill.enabled, json, "enabled"));
    return skill;
}

InitializeReply read_initialize_reply(const Json& message) {
    if (message.contains("error")) return fail("initialize 返回错误");
    return {};
}

SkillsReply read_skills_reply(const Json& message) {
    if (message.contains("error")) return fail("skills/list 返回错误: {}", json_text(member_or_null(message, "error")));
    const Json& folders = member_or_null(member_or_null(message, "result"), "data");
    if (!folders.is_array()) return fail("skills/list 响应缺少 result.data");

    std::vector<RuntimeSkill> skills;
    for (const Json& folder : folders) {
        const Json& listed = member_or_null(folder, "skills");
        // A folder without a list of skills adds nothing, and does not fail the others.
        if (!listed.is_array()) continue;
        for (const Json& json : listed) {
            // An entry that lacks a readable name, path or enabled flag is left out, and the rest
            // still count.
            if (auto skill = read_skill(json)) skills.push_back(*std::move(skill));
        }
    }
    // Skills with equal paths keep the server's order.
    std::ranges::stable_sort(skills, {}, &RuntimeSkill::path);
    return skills;
}

}  // namespace

std::optional<AppServerReply> parse_app_server_reply(std::string_view line) {
    const auto message = parse_json(line);
    if (!message) return std::nullopt;
    const auto id = read_member<int>(*message, "id");
    if (id == kInitializeId) return read_initialize_reply(*message);
    if (id == kSkillsListId) return read_skills_reply(*message);
    return std::nullopt;
}

}  // namespace tarvel
