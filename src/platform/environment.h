#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "platform/path.h"

// This process: its variables, its command line, its own file. Safe to call from any thread.

namespace tarvel {

/// Nullopt when the variable is not set or is not valid Unicode. An empty value is a value.
std::optional<std::string> env_var(std::string_view name);

/// Sets the variable, or removes it, for `env_var` and for the children started from now on.
void set_env_var(std::string_view name, std::optional<std::string_view> value);

/// The command line without the program's own path. Invalid Unicode is replaced.
std::vector<std::string> program_arguments();

std::uint32_t process_id();

Result<Path> executable_path();

/// `name` with the suffix that programs have on this system: ".exe" or none.
std::string executable_name(std::string_view name);

/// A temporary folder that exists and that no other user can write to.
Result<Path> private_temp_dir();

/// Where programs keep what belongs to this user on this machine.
Result<Path> local_data_dir();

/// Call first in `main`. Afterwards the standard streams carry bytes unchanged and reach the console of the parent, if
/// it has one, and writing to a closed pipe is an error instead of the end of the process.
void prepare_standard_streams();

}  // namespace tarvel
