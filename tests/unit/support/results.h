#pragma once

#include <stdexcept>
#include <string>

#include "base/result.h"

namespace tarvel {

/// The value. An error ends the test, with its text.
template <class T, class Error>
T must(std::expected<T, Error> result) {
    if (!result) throw std::runtime_error(std::string(result.error()));
    return *std::move(result);
}

/// The error text, or "(no error)", to compare with the expected one.
template <class T, class Error>
std::string error_of(const std::expected<T, Error>& result) {
    return result ? "(no error)" : std::string(result.error());
}

}  // namespace tarvel
