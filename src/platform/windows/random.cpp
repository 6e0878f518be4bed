#include "platform/random.h"

#include <windows.h>

#include <bcrypt.h>

#include <stdexcept>

namespace tarvel {

std::string random_bytes(std::size_t count) {
    std::string bytes(count, '\0');
    if (BCryptGenRandom(nullptr, reinterpret_cast<PUCHAR>(bytes.data()), count, BCRYPT_USE_SYSTEM_PREFERRED_RNG) != 0) {
        throw std::runtime_error("the system's random source failed");
    }
    return bytes;
}

}  // namespace tarvel
