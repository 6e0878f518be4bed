/*
 * Starts xdg-open detached, with the address as its only argument.
 */
#include "platform/opener.h"

#include "platform/process.h"

namespace tarvel {

Result<void> open_with_system(std::string_view url) {
    return start_detached({.program = "xdg-open", .args = {std::string(url)}});
}

}  // namespace tarvel
