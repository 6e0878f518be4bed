#pragma once

#include <optional>
#include <string_view>

#include "base/result.h"
#include "net/proxy.h"

namespace tarvel {

/// The proxy that Codex would take to `base_url`, by NO_PROXY and the variables of its scheme; none for a direct
/// connection. Only plain HTTP proxies are accepted. An error names the variable, but never its value.
Result<std::optional<net::Proxy>> select_gateway_proxy(std::string_view base_url);

}  // namespace tarvel
