#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace tarvel::net {

/// The IP addresses of `host` as text, in the order of the system's resolver. Blocks for as long as that takes.
Result<std::vector<std::string>> resolve_host(std::string_view host, std::uint16_t port);

}  // namespace tarvel::net
