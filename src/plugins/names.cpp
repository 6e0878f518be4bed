#include "plugins/names.h"

#include <fmt/core.h>

namespace tarvel {

bool is_valid_plugin_name(std::string_view name) {
    constexpr std::string_view kAllowed = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._";
    return !name.empty() && name.size() <= 128 && name.find_first_not_of(kAllowed) == std::string_view::npos;
}

std::string plugin_id(std::string_view name, std::string_view marketplace) {
    return fmt::format("{}@{}", name, marketplace);
}

}  // namespace tarvel
