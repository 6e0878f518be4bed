#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/clock.h"
#include "base/result.h"
#include "net/http_client.h"

// One request to the admin server, never repeated here. For the refresh after a 401, see `account/token_refresh.h`.
// An endpoint's address is `net::join_url(admin_base, "/api/v1/…")`.

namespace tarvel {

inline constexpr Duration kShortAdminTimeout = std::chrono::seconds(15);
inline constexpr Duration kDefaultAdminTimeout = std::chrono::seconds(30);

/// What the admin server is told that we run on.
inline constexpr std::string_view kClientPlatform = "windows";

/// For work that the page does not start: `TARVEL_ADMIN_URL` exactly as set, else the built-in address.
std::string default_admin_base();

/// Whether `id` is not empty and made of hex digits and hyphens, so that it can stand in an address as it is.
bool is_valid_workspace_id(std::string_view id);

/// The address of an endpoint that takes a workspace. An id that is not valid is left out.
std::string workspace_url(std::string_view admin_base, std::string_view path,
                          std::optional<std::string_view> workspace);

/// How a request ended.
struct Exchange {
    /// An answer of any status, or why none came.
    Result<net::Response> answer;
    /// Whether the tokens were refreshed, and this is how the second attempt ended.
    bool repeated = false;

    bool has_status(std::uint16_t status) const { return answer && answer->status() == status; }

    /// Succeeds for a status below 400, and otherwise describes the status or the transport failure.
    Result<void> check() const;

    /// The body, once `check` has passed. Each prefix goes before the text of its kind of failure.
    Result<std::string> read_text(std::string_view request_prefix, std::string_view read_prefix = "");
};

/// Shown each admin request as it goes out, time-out included, so that a test can see what each endpoint asks for.
using AdminRequestWatcher = void (*)(const net::Request& request);

/// None by default. Set it before the requests that it should see.
void watch_admin_requests(AdminRequestWatcher watcher);

/// Sends `request` as every admin request goes: through `net::default_proxy` of its address, trusting only the built-in
/// roots.
Exchange admin_send(net::Request request, Duration timeout);

/// With the bearer token as the only header.
Exchange admin_get(std::string_view url, std::string_view token, Duration timeout = kDefaultAdminTimeout);

/// With the bearer token, and `body` declared as JSON.
Exchange admin_post_json(std::string_view url, std::string_view token, std::string_view body,
                         Duration timeout = kShortAdminTimeout);

}  // namespace tarvel
