#include "account/workspaces.h"

#include "account/token_refresh.h"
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

Json WorkspaceItem::to_json() const {
    return {{"id", id}, {"is_active", is_active}, {"name", name}, {"role", role}, {"type", type}};
}

Result<WorkspaceItem> WorkspaceItem::from_json(const Json& json) {
    WorkspaceItem item;
    TRY(read_into(item.id, json, "id"));
    TRY(read_into(item.name, json, "name"));
    TRY(read_into(item.type, json, "type"));
    TRY(read_into(item.role, json, "role"));
    TRY(read_into(item.is_active, json, "is_active"));
    return item;
}

Json WorkspaceList::to_json() const {
    return {{"active_workspace_id", active_workspace_id},
            {"last_workspace_id", last_workspace_id},
            {"workspace_pick_remembered", workspace_pick_remembered},
            {"workspaces", workspaces}};
}

Result<WorkspaceList> WorkspaceList::from_json(const Json& json) {
    WorkspaceList list;
    TRY(read_into(list.active_workspace_id, json, "active_workspace_id"));
    TRY(read_into_if_present(list.workspaces, json, "workspaces"));
    TRY(read_into_if_present(list.workspace_pick_remembered, json, "workspace_pick_remembered"));
    TRY(read_into(list.last_workspace_id, json, "last_workspace_id"));
    return list;
}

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
