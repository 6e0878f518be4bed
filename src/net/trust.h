#pragma once

#include <string>

#include "base/result.h"

namespace tarvel::net {

/// Who may vouch for a server.
enum class Trust {
    system,    ///< The system's certificate store, with whatever the company has added to it.
    built_in,  ///< The Mozilla list that is compiled in, and nobody else.
};

/// The trusted root certificates, as PEM.
Result<std::string> root_certificates(Trust trust);

}  // namespace tarvel::net
