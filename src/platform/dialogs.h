#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/path.h"

namespace tarvel {

struct FileFilter {
    std::string name;
    std::vector<std::string> extensions;  ///< Without the dot.
};

struct SaveDialog {
    std::optional<std::string> title;
    /// A file name, or a whole path.
    std::optional<Path> suggestion;
    std::vector<FileFilter> filters;
};

/// Asks the user where to save a file; nullopt when they cancel. Main thread only, whose loop goes on meanwhile.
std::optional<Path> ask_save_path(const SaveDialog& dialog);

/// Tells a user who cannot see standard error why the program is about to end, and waits until they have read it.
void show_start_failure(std::string_view text);

}  // namespace tarvel
