#pragma once

#include <string>
#include <string_view>

namespace tarvel {

/// The first 200 bytes of a configuration answer that could not be read, in whole characters and with every value
/// masked whose name ends in "token". The answer need not be JSON, nor complete.
std::string answer_excerpt(std::string_view body);

}  // namespace tarvel
