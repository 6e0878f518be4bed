#pragma once

#include <stdexcept>
#include <string>

#include "base/result.h"

namespace tarvel {

/// The value. An error ends the test, with its text.
template <class T>
T must(Result<T> result) {
    if (!result) throw std::runtime_error(result.error());
    return *std::move(result);
}

/// The error text, or "(no error)", to compare with the expected one.
template <class T>
std::string error_of(const Result<T>& result) {
    return result ? "(no error)" : result.error();
}

}  // namespace tarvel
