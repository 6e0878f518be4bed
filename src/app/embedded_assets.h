#pragma once

#include "host/assets.h"

namespace tarvel {

/// The built page. scripts/embed-page.mjs writes the definition.
host::AssetTable embedded_assets();

}  // namespace tarvel
