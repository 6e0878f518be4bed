#pragma once

#include <optional>
#include <string>

namespace tarvel {

/// The first IPv4 address, in dotted form, of an adapter that carries a default route: the one by which neighbours
/// reach this machine. Nullopt when there is none or it cannot be found out. Sends nothing.
std::optional<std::string> local_ipv4_address();

}  // namespace tarvel
