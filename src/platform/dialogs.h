#pragma once

#include <optional>
#include <string>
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

}  // namespace tarvel
