#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "base/json_fwd.h"
#include "base/result.h"

namespace tarvel {

inline constexpr int kMaxJsonDepth = 128;

/// The one reader for JSON from outside. Refuses nesting deeper than that limit, so that no later copy or write of the
/// value can exhaust the stack. Members come back in ascending order of their names. The error never quotes the text.
Result<Json> parse_json(std::string_view text);

/// Where the JSON value in `text` ends, as "line L column C": the position given for an error in the value's meaning.
std::string json_end_position(std::string_view text);

/// Compact, with text beyond ASCII as UTF-8 and invalid bytes replaced.
std::string json_text(const Json& value);

/// Like `json_text`, indented by two spaces a level.
std::string pretty_json_text(const Json& value);

/// `value` with the members of every object in ascending byte order of their names.
Json with_sorted_members(const Json& value);

}  // namespace tarvel

/// An absent value is written as null.
template <class T>
struct nlohmann::adl_serializer<std::optional<T>> {
    static void to_json(tarvel::Json& json, const std::optional<T>& value) {
        json = value ? tarvel::Json(*value) : tarvel::Json();
    }
};

/// A record is written by its member `Json to_json() const`.
template <class Record>
    requires requires(const Record& record) { record.to_json(); }
struct nlohmann::adl_serializer<Record> {
    static void to_json(tarvel::Json& json, const Record& record) { json = record.to_json(); }
};
