#pragma once

#include <nlohmann/json_fwd.hpp>

namespace tarvel {

/// A JSON value whose objects keep their members in the order in which they were added.
/// Headers that only name the type include this file, which is much cheaper to compile than `base/json.h`.
using Json = nlohmann::ordered_json;

}  // namespace tarvel
