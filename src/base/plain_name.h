#pragma once

#include <string_view>

#include "base/text.h"

namespace tarvel {

/// Whether `name` is not empty and holds only ASCII letters, digits, "_" and "-", so that it needs no quoting anywhere.
inline bool is_plain_name(std::string_view name) {
    return !name.empty() &&
           std::ranges::all_of(name, [](char c) { return is_ascii_alphanumeric(c) || c == '_' || c == '-'; });
}

}  // namespace tarvel
