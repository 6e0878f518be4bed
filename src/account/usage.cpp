#include "account/usage.h"

#include "account/active_workspace.h"
#include "account/policy.h"
#include "account/token_refresh.h"
#include "base/json_read.h"

namespace tarvel {
namespace {

Result<Json> fetch_usage(std::string_view admin_base, std::string token) {
    const std::string url = net::join_url(admin_base, "/api/v1/me/usage");
    const auto get = [&](std::string_view bearer) { return admin_get(url, bearer); };
    Exchange exchange = TRY(call_with_refresh(admin_base, token, get));
    const std::string body = TRY(exchange.read_text(""));
    return parse_json(body);
}

}  // namespace

std::string fetch_org_quota(std::string_view admin_base) {
    const auto workspace = read_active_workspace();
    const auto token = require_access_token();
    if (!workspace || !token) return json_text({{"capTokens", nullptr}, {"usedTokens", 0}});

    const WorkspacePolicy policy = fetch_policy(admin_base, *token, workspace->id, kDefaultPolicyTimeout);
    const Json usage = fetch_usage(admin_base, *token).value_or(Json());
    Json status = {{"capTokens", policy.quota_cap_tokens}};
    for (const auto* limit : {"dailyCostLimitMicros", "seatMonthlyCostLimitMicros"}) {
        status[limit] = lenient_member<std::uint64_t>(usage, limit);
    }
    for (const auto* used : {"usedCostMicros", "usedCostTodayMicros", "usedTokens"}) {
        status[used] = lenient_member<std::uint64_t>(usage, used).value_or(0);
    }
    return json_text(status);
}

}  // namespace tarvel
