/*
 * Fills a string from the kernel's random source, asking again for the rest when a call returns
 * fewer bytes, and throws on failure rather than return a half-filled string.
 */
#include "platform/random.h"

#include <sys/random.h>

#include <system_error>

#include "platform/linux/descriptor.h"

namespace tarvel {

std::string random_bytes(std::size_t count) {
    std::string bytes(count, '\0');
    for (std::size_t filled = 0; filled < count;) {
        const ssize_t added = uninterrupted([&] { return ::getrandom(bytes.data() + filled, count - filled, 0); });
        if (added < 0) throw std::system_error(errno, std::generic_category(), "getrandom");
        filled += static_cast<std::size_t>(added);
    }
    return bytes;
}

}  // namespace tarvel
