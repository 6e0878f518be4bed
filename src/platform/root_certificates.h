#pragma once

#include <string>

#include "base/result.h"

namespace tarvel {

/// The root certificates that this system trusts for servers, as PEM. On Linux, `SSL_CERT_FILE` can name others.
Result<std::string> system_root_certificates();

}  // namespace tarvel
