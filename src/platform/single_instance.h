#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace tarvel {

enum class Instance { first, handed_over };

using SecondLaunchHandler = std::function<void(const std::vector<std::string>& arguments)>;

/// Makes this process the user's one instance of `identifier`, or else passes `program_arguments` to the process that
/// is. That one's `on_second_launch` then runs on its main thread. Call after `open_desktop`.
Result<Instance> claim_single_instance(std::string_view identifier, SecondLaunchHandler on_second_launch);

/// Lets a successor become the first instance while this process still runs.
void release_single_instance();

}  // namespace tarvel
