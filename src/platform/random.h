#pragma once

#include <cstddef>
#include <string>

#include "base/encoding.h"

namespace tarvel {

/// From the system's secure source. Throws rather than hand out anything weaker.
std::string random_bytes(std::size_t count);

/// Two lower-case digits for each of `byte_count` random bytes.
inline std::string random_hex(std::size_t byte_count) {
    return to_hex(random_bytes(byte_count));
}

}  // namespace tarvel
