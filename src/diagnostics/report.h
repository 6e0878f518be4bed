#pragma once

#include <string>
#include <string_view>

namespace tarvel {

/// The plain text that a user sends to support: the machine, Codex's model settings, the network, the latest errors and
/// a fresh self-test, with no secret in it. Blocks. What cannot be found out is said so in its place.
std::string build_diagnostic_bundle(std::string_view admin_base, std::string_view lang);

}  // namespace tarvel
