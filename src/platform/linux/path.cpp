/*
 * Turns a path into text through `lossy_utf8`, for reading, not for reopening.
 */
#include "platform/path.h"

namespace tarvel {

std::string path_text(const Path& path) {
    return lossy_utf8(path.native());
}

}  // namespace tarvel
