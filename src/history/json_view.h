#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <simdjson.h>

#include "base/json_fwd.h"

// Reading JSON lines in bulk, several times faster than `parse_json` and with the same verdict on what is JSON.

namespace tarvel {

/// A value inside a parsed line, or nothing. A value of another type than the one asked for counts as missing.
class JsonView {
public:
    JsonView() = default;
    explicit JsonView(simdjson::dom::element element) : element_(element) {}

    /// The member `key`. Look-ups can be chained.
    JsonView operator[](std::string_view key) const;

    /// True for a null too.
    bool exists() const { return element_.has_value(); }
    bool is_object() const { return element_ && element_->is_object(); }
    bool operator==(std::string_view expected) const { return text() == expected; }

    std::optional<std::string_view> text() const;
    std::optional<std::uint64_t> count() const;
    /// Empty for anything but a list.
    std::vector<JsonView> elements() const;

    /// Sets `field` when this is a string, and else leaves it as it is.
    template <class Field>
    void update(Field& field) const {
        if (const auto value = text()) field = *value;
    }

    /// A copy that outlives the line. Null for nothing.
    Json copy() const;

private:
    std::optional<simdjson::dom::element> element_;
};

class JsonLineParser {
public:
    JsonLineParser();

    /// Nothing for a line that is cut off, is not UTF-8 or nests too deeply. Valid until the next call.
    JsonView parse(std::string_view line);

private:
    simdjson::dom::parser parser_;
};

}  // namespace tarvel
