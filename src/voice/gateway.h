#pragma once

#include <string>
#include <string_view>

#include "base/result.h"

namespace tarvel {

/// The gateway's origin, from an address that is the origin or its "/v1". The gateway token is sent there, so it must
/// be HTTPS unless it is on this machine.
Result<std::string> normalize_voice_gateway(std::string_view address);

}  // namespace tarvel
