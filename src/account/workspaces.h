#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json_fwd.h"
#include "base/result.h"

// The member's workspaces, as the admin server knows them. For the one that is selected here, see
// `account/active_workspace.h`.

namespace tarvel {

struct WorkspaceItem {
    std::string id;
    std::string name;
    std::string type;
    std::string role;
    bool is_active = false;

    Json to_json() const;
    static Result<WorkspaceItem> from_json(const Json& json);
};

struct WorkspaceList {
    std::optional<std::string> active_workspace_id;
    std::vector<WorkspaceItem> workspaces;
    bool workspace_pick_remembered = false;
    std::optional<std::string> last_workspace_id;

    Json to_json() const;
    static Result<WorkspaceList> from_json(const Json& json);
};

/// The member's only workspace while the models acceptance mode is on.
WorkspaceItem fixture_workspace();

Result<WorkspaceList> fetch_workspaces(std::string_view admin_base);

/// Tells the admin server the member's choice. It stores nothing on this machine.
Result<void> select_workspace(std::string_view admin_base, std::string_view workspace_id, bool remember);

}  // namespace tarvel
