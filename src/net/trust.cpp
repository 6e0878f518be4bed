/*
 * Hands out the compiled-in list as it is, or the system's store, whose failure gets a prefix.
 */
#include "net/trust.h"

#include "embedded/mozilla_roots.h"
#include "platform/root_certificates.h"

namespace tarvel::net {

Result<std::string> root_certificates(Trust trust) {
    if (trust == Trust::built_in) return std::string(kMozillaRoots);
    return prefixed("cannot read the system's root certificates: ", system_root_certificates());
}

}  // namespace tarvel::net
