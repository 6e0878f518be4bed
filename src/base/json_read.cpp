#include "base/json_read.h"

namespace tarvel {

const Json& member_or_null(const Json& json, std::string_view key) {
    static const Json null;
    const auto found = json.find(key);
    return found == json.end() ? null : *found;
}

std::optional<std::string> text_member(const Json& json, std::string_view key) {
    const Json& member = member_or_null(json, key);
    if (!member.is_string()) return std::nullopt;
    return member.get_ref<const std::string&>();
}

std::unexpected<std::string> wrong_type(const Json& json, std::string_view expected) {
    return fail("invalid type: {}, expected {}", json.type_name(), expected);
}

}  // namespace tarvel
