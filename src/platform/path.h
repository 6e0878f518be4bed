#pragma once

#include <filesystem>
#include <string>

#include "base/unicode.h"

#if defined(_WIN32) && _GLIBCXX_RELEASE == 12
// GCC 12.2 reads a narrow path as Latin-1 on Windows, though it writes one as UTF-8 (its bug 95048).
template <>
inline auto std::filesystem::path::_S_convert<char>(const char* first, const char* last) {
    const std::u16string units = tarvel::to_utf16({first, last});
    return std::wstring(units.begin(), units.end());
}
#endif

namespace tarvel {

/// Made from UTF-8 on both systems. Use it for names only, and `platform/files.h` for anything that touches the disk:
/// the standard library's operations know nothing of links on Windows.
using Path = std::filesystem::path;

/// `path` as valid UTF-8.
std::string path_text(const Path& path);

}  // namespace tarvel
