#include "account/workspaces.h"

#include "account/token_refresh.h"
#include "base/json_fields.h"
#include "base/json_read.h"
#include "base/text.h"
#include "fixtures/models_interaction.h"

namespace tarvel {
namespace {

Result<WorkspaceList> parse_workspace_list(std::string_view text) {
    return parse_json_record<WorkspaceList>(
        text, {"active_workspace_id", "workspace_pick_remembered", "last_workspace_id", "workspaces", "workspaces.id",
               "workspaces.name", "workspaces.type", "workspaces.role", "workspaces.is_active"});
}

/// The server's own words tell the member why a workspace is closed to them.
std::string refusal_text(net::Response& answer) {
    const std::string body = answer.read_text().value_or("");
    return fmt::format("选择工作区失败（HTTP {}）{}{}", answer.status(), body.empty() ? "" : "：", body);
}

}  // namespace

TARVEL_JSON_FIELDS(WorkspaceItem, id, is_active, name, role, type)

TARVEL_JSON_FIELDS_WITH_DEFAULTS(WorkspaceList, active_workspace_id, last_workspace_id, workspace_pick_remembered,
                                 workspaces)

WorkspaceItem fixture_workspace() {
    return {.id = "models-acceptance-workspace",
            .name = "Models acceptance fixture",
            .type = "personal",
            .role = "admin",
            .is_active = true};
}

Result<WorkspaceList> fetch_workspaces(std::string_view admin_base) {
    if (models_interaction_fixture_mode()) {
        const WorkspaceItem only = fixture_workspace();
        return WorkspaceList{.active_workspace_id = only.id, .workspaces = {only}, .last_workspace_id = only.id};
    }
    std::string token = TRY(require_access_token());
    const std::string url = net::join_url(admin_base, "/api/v1/me/workspaces");
    const auto get = [&](std::string_view bearer) { return admin_get(url, bearer, kShortAdminTimeout); };
    Exchange exchange = TRY(call_with_refresh(admin_base, token, get));
    const std::string body = TRY(exchange.read_text("拉取 workspaces 失败: "));
    return prefixed("workspaces 解析失败: ", parse_workspace_list(body));
}

Result<void> select_workspace(std::string_view admin_base, std::string_view workspace_id, bool remember) {
    workspace_id = trim(workspace_id);
    if (!is_valid_workspace_id(workspace_id)) return fail("工作区 id 无效");
    std::string token = TRY(require_access_token());
    const std::string url = net::join_url(admin_base, "/api/v1/me/workspace/select");
    const std::string body = json_text({{"remember", remember}, {"workspaceId", workspace_id}});
    const auto post = [&](std::string_view bearer) { return admin_post_json(url, bearer, body); };
    Exchange exchange = TRY(call_with_refresh(admin_base, token, post));

    if (exchange.repeated) return prefixed("选择工作区失败（refresh 后）: ", exchange.check());
    if (exchange.answer && exchange.answer->is_error()) return fail(refusal_text(*exchange.answer));
    return prefixed("选择工作区失败: ", exchange.check());
}

}  // namespace tarvel
