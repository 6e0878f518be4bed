#pragma once

#include <filesystem>
#include <string>

#include "base/unicode.h"

namespace tarvel {

/// Made from UTF-8 on both systems. Use it for names only, and `platform/files.h` for anything that touches the disk:
/// the standard library's operations know nothing of links on Windows.
using Path = std::filesystem::path;

/// `path` as valid UTF-8.
inline std::string path_text(const Path& path) {
    return lossy_utf8(path.string());
}

}  // namespace tarvel
