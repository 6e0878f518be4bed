#pragma once

#include <concepts>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json.h"

// Reading values out of JSON that we do not control. Nothing here throws, and no error quotes a value.

namespace tarvel {

/// The member `key`. Null when there is none or `json` is no object, so that look-ups can be chained.
const Json& member_or_null(const Json& json, std::string_view key);

/// The member `key` when it is a string.
std::optional<std::string> text_member(const Json& json, std::string_view key);

/// The error for a value that is not of the `expected` kind, such as "a string".
std::unexpected<std::string> wrong_type(const Json& json, std::string_view expected);

namespace detail {

template <class T, template <class...> class Template>
constexpr bool is_instance = false;
template <template <class...> class Template, class... Arguments>
constexpr bool is_instance<Template<Arguments...>, Template> = true;

template <std::integral Integer>
Result<Integer> read_integer(const Json& json) {
    if (!json.is_number_integer()) return wrong_type(json, "an integer");
    const bool fits = json.is_number_unsigned() ? std::in_range<Integer>(json.get<std::uint64_t>())
                                                : std::in_range<Integer>(json.get<std::int64_t>());
    if (!fits) return fail("integer out of range");
    return json.get<Integer>();
}

/// `text` must have passed `parse_json`.
Result<void> refuse_repeated_fields(std::string_view text, std::initializer_list<std::string_view> fields);

}  // namespace detail

/// `json` as a `T`, strictly: a string, a bool, an integer that fits, `Json` itself, a record with a member
/// `static Result<T> from_json(const Json&)`, or an optional (null is none), vector or map of those.
template <class T>
Result<T> read_json(const Json& json) {
    if constexpr (std::same_as<T, Json>) {
        return json;
    } else if constexpr (std::same_as<T, std::string>) {
        if (!json.is_string()) return wrong_type(json, "a string");
        return json.get_ref<const std::string&>();
    } else if constexpr (std::same_as<T, bool>) {
        if (!json.is_boolean()) return wrong_type(json, "a boolean");
        return json.get<bool>();
    } else if constexpr (std::integral<T>) {
        return detail::read_integer<T>(json);
    } else if constexpr (detail::is_instance<T, std::optional>) {
        if (json.is_null()) return T();
        auto value = TRY(read_json<typename T::value_type>(json));
        return T(std::move(value));
    } else if constexpr (detail::is_instance<T, std::vector>) {
        if (!json.is_array()) return wrong_type(json, "a list");
        T list;
        for (const Json& element : json) {
            auto value = TRY(read_json<typename T::value_type>(element));
            list.push_back(std::move(value));
        }
        return list;
    } else if constexpr (detail::is_instance<T, std::map>) {
        if (!json.is_object()) return wrong_type(json, "an object");
        T map;
        for (const auto& [name, member] : json.get_ref<const Json::object_t&>()) {
            auto value = TRY(read_json<typename T::mapped_type>(member));
            map.emplace(name, std::move(value));
        }
        return map;
    } else {
        return T::from_json(json);
    }
}

/// The member `key` of an object as a `T`. Only an optional may be missing.
template <class T>
Result<T> read_member(const Json& object, std::string_view key) {
    if (!object.is_object()) return wrong_type(object, "an object");
    if (!detail::is_instance<T, std::optional> && !object.contains(key)) return fail("missing field `{}`", key);
    auto value = read_json<T>(member_or_null(object, key));
    if (!value) return fail("field `{}`: {}", key, value.error());
    return value;
}

/// Fills a record's field from the member `key`: `TRY(read_into(config.token, json, "token"))`.
template <class T>
Result<void> read_into(T& field, const Json& object, std::string_view key) {
    field = TRY(read_member<T>(object, key));
    return {};
}

/// Like `read_into`, for a field that keeps its default when the member is missing. Null is not missing.
template <class T>
Result<void> read_into_if_present(T& field, const Json& object, std::string_view key) {
    if (object.is_object() && !object.contains(key)) return {};
    return read_into(field, object, key);
}

/// The member `key` when it is a `T`. One of another type counts as missing.
template <class T>
std::optional<T> lenient_member(const Json& json, std::string_view key) {
    return read_json<std::optional<T>>(member_or_null(json, key)).value_or(std::nullopt);
}

/// `parse_json`, then `read_json`.
template <class T>
Result<T> parse_json_as(std::string_view text) {
    const Json json = TRY(parse_json(text));
    return read_json<T>(json);
}

/// Like `parse_json_as`, but one of `fields` given twice is an error, where the reader would silently take the last.
/// A field of the records in a list is named as "list.field".
template <class Record>
Result<Record> parse_json_record(std::string_view text, std::initializer_list<std::string_view> fields) {
    const Json json = TRY(parse_json(text));
    const auto at_end = [&](const std::string& error) { return fail("{} at {}", error, json_end_position(text)); };
    if (auto unique = detail::refuse_repeated_fields(text, fields); !unique) return at_end(unique.error());
    auto record = read_json<Record>(json);
    if (!record) return at_end(record.error());
    return record;
}

}  // namespace tarvel
