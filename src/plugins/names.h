#pragma once

#include <string>
#include <string_view>

namespace tarvel {

/// The marketplace in which the company offers its own choice of plug-ins.
inline constexpr std::string_view kCuratedMarketplace = "tarvel-curated";

/// The rule for the names of plug-ins and marketplaces: 1 to 128 ASCII letters, digits, "-", "." and "_".
bool is_valid_plugin_name(std::string_view name);

/// How Codex refers to a plug-in: "name@marketplace".
std::string plugin_id(std::string_view name, std::string_view marketplace);

}  // namespace tarvel
