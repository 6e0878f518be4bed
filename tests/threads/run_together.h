#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <string>

namespace tarvel {

using Jobs = std::map<std::string, std::function<void()>>;

/// Runs each job on a thread of its own, and ends the whole program when they are not all done by `deadline`, naming
/// those that still run: they wait on each other, or on something that never comes.
void run_together(const Jobs& jobs, std::chrono::seconds deadline);

}  // namespace tarvel
