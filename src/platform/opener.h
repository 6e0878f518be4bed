#pragma once

#include <string_view>

#include "base/result.h"

namespace tarvel {

/// Hands `url` to the program that the user has for its scheme. The caller has checked the scheme.
Result<void> open_with_system(std::string_view url);

}  // namespace tarvel
