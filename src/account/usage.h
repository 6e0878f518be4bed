#pragma once

#include <string>
#include <string_view>

namespace tarvel {

/// The member's use of the gateway beside the workspace's limits, as JSON text.
/// It never fails: a figure that cannot be had is 0, and such a limit is null.
std::string fetch_org_quota(std::string_view admin_base);

}  // namespace tarvel
