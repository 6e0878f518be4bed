#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/process.h"

// The Windows tools through which we learn about Codex.

namespace tarvel {

/// PowerShell running `script`, without the user's profile and without prompts.
Launch powershell_launch(std::string_view script);

/// What `script` prints, trimmed. Nullopt when that is nothing, or PowerShell cannot be run.
std::optional<std::string> run_powershell(std::string_view script);

/// Where the search path has a program of this name, best match first. Empty on any failure.
std::vector<std::string> paths_of_program(std::string_view name);

/// A process, and the program that it runs. The path is empty where Windows keeps it from us.
struct ProcessPath {
    std::string pid;
    std::string path;
};

/// The processes that run a program named "Codex.exe" in any case: the desktop app's and the agents'. Empty on any
/// failure.
std::vector<ProcessPath> codex_named_processes();

/// Whether `path` belongs to a Store package. Windows lets no other program start such a file in place.
bool is_store_path(std::string_view path);

}  // namespace tarvel
