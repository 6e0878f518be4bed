#include "base/json.h"

#include <algorithm>

namespace tarvel {
namespace {

bool nests_too_deeply(std::string_view text) {
    int depth = 0;
    bool in_string = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') in_string = !in_string;
        if (in_string) {
            if (c == '\\') ++i;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth) return true;
        } else if (c == ']' || c == '}') {
            depth = std::max(depth - 1, 0);
        }
    }
    return false;
}

/// Adding members through `Json`'s own interface searches the object each time, which a huge object makes quadratic.
Json to_ordered(nlohmann::json&& value) {
    if (value.is_string()) return std::move(value.get_ref<std::string&>());
    if (value.is_primitive()) return value;
    if (value.is_array()) {
        Json::array_t elements;
        elements.reserve(value.size());
        for (auto& element : value) elements.push_back(to_ordered(std::move(element)));
        return elements;
    }
    Json::object_t members;
    members.reserve(value.size());
    for (auto& [name, member] : value.get_ref<nlohmann::json::object_t&>()) {
        members.emplace_back(name, to_ordered(std::move(member)));
    }
    return members;
}

std::string position_text(std::string_view text, std::size_t bytes_read) {
    const std::string_view read = text.substr(0, bytes_read);
    const std::size_t line_start = read.rfind('\n') + 1;
    return fmt::format("line {} column {}", std::ranges::count(read, '\n') + 1, read.size() - line_start);
}

}  // namespace

Result<Json> parse_json(std::string_view text) {
    if (nests_too_deeply(text)) return fail("JSON is nested more than {} levels deep", kMaxJsonDepth);
    // The library takes a zero byte for the end of the input, and would drop what follows.
    if (const auto zero = text.find('\0'); zero != text.npos) {
        return fail("invalid JSON at {}", position_text(text, zero + 1));
    }
    try {
        return to_ordered(nlohmann::json::parse(text));
    } catch (const nlohmann::json::parse_error& error) {
        // The library's own message quotes the input, which may be a token.
        return fail("invalid JSON at {}", position_text(text, error.byte));
    } catch (const nlohmann::json::out_of_range&) {
        return fail("invalid JSON: number out of range");
    }
}

std::string json_end_position(std::string_view text) {
    return position_text(text, text.find_last_not_of(" \t\r\n") + 1);
}

std::string json_text(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string pretty_json_text(const Json& value) {
    return value.dump(2, ' ', false, Json::error_handler_t::replace);
}

Json with_sorted_members(const Json& value) {
    return to_ordered(nlohmann::json(value));
}

}  // namespace tarvel
