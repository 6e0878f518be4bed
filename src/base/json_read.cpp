#include "base/json_read.h"

#include <set>

#include "base/text.h"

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

Result<void> detail::refuse_repeated_fields(std::string_view text, std::initializer_list<std::string_view> fields) {
    constexpr int kOuterDepth = 1;
    constexpr int kListedDepth = 3;
    Result<void> outcome;
    std::string outer_name;
    std::map<int, std::set<std::string>> seen_at_depth;
    const auto watch = [&](int depth, Json::parse_event_t event, const Json& parsed) {
        if (event == Json::parse_event_t::object_start) seen_at_depth.erase(depth + 1);
        if (event == Json::parse_event_t::key && (depth == kOuterDepth || depth == kListedDepth)) {
            const auto& name = parsed.get_ref<const std::string&>();
            if (depth == kOuterDepth) outer_name = name;
            const bool is_field = is_one_of(depth == kOuterDepth ? name : outer_name + "." + name, fields);
            if (is_field && !seen_at_depth[depth].insert(name).second) outcome = fail("duplicate field `{}`", name);
        }
        return false;  // Builds no value.
    };
    std::ignore = Json::parse(text, watch, /*allow_exceptions=*/false);
    return outcome;
}

}  // namespace tarvel
