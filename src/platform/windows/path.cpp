#include "platform/path.h"

#include "platform/windows/win32.h"

namespace tarvel {

// Not `path.string()`, which throws on the half of a surrogate pair that a file's name may hold.
std::string path_text(const Path& path) {
    return narrow(path.native());
}

}  // namespace tarvel
