/*
 * Reads the root certificates from the file named by SSL_CERT_FILE, else from a usual system
 * location, and fails if it is missing.
 */
#include "platform/root_certificates.h"

#include "platform/environment.h"
#include "platform/files.h"

namespace tarvel {

Result<std::string> system_root_certificates() {
    const std::string bundle = env_var("SSL_CERT_FILE").value_or("/etc/ssl/certs/ca-certificates.crt");
    const auto certificates = TRY(read_file(bundle));
    if (!certificates) return fail("{} is missing", bundle);
    return *certificates;
}

}  // namespace tarvel
