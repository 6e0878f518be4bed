#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "base/result.h"
#include "platform/window.h"

namespace tarvel::host {

/// One file of the page, as the executable holds it.
struct StoredAsset {
    std::string_view key;  ///< Its path in the built page, with a leading "/".
    std::string_view brotli;
    std::size_t size;  ///< Once decompressed.
};

using AssetTable = std::span<const StoredAsset>;

/// The asset with exactly this key.
Result<Asset> read_asset(AssetTable table, std::string_view key);

/// Answers a request of the page. A path that names no file gets the start page, so a reload works anywhere.
Result<Asset> serve_asset(AssetTable table, std::string_view request_path);

}  // namespace tarvel::host
