/*
 * Words system errors and writes whole buffers to a descriptor.
 */
#include "platform/linux/descriptor.h"

#include <system_error>

namespace tarvel {

std::unexpected<std::string> system_failure(int error) {
    return fail("{} (os error {})", std::generic_category().message(error), error);
}

Result<void> Descriptor::write_all(std::string_view bytes) const {
    while (!bytes.empty()) {
        const ssize_t written = uninterrupted([&] { return ::write(fd_, bytes.data(), bytes.size()); });
        if (written < 0) return system_failure();
        // A write may take only part: after 3 of 10 bytes, the loop offers the other 7.
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
}

}  // namespace tarvel
