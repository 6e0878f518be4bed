#pragma once

#include <string>
#include <string_view>

#include "diagnostics/language.h"

namespace tarvel {

/// Lines on this machine's proxies, and on whether the built-in gateway and download server resolve and answer without
/// one. Blocks.
std::string describe_network(Language language);

/// A row of `reg query` as "NAME TYPE DATA", without the passwords and the query that the data may hold.
std::string describe_proxy_setting(std::string_view row);

/// What kind of failure the HTTP client's `error` tells of.
std::string classify_network_error(std::string_view error, Language language);

}  // namespace tarvel
