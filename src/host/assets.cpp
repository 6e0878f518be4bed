/*
 * Serves the files of the built page from a table in memory. `serve_asset` turns a request path
 * into a key, and `read_asset` decompresses what is stored under it and takes the media type from
 * the key's ending. Both search with `find_asset`, a linear scan, so the table needs no order.
 */
#include "host/assets.h"

#include <algorithm>
#include <array>
#include <utility>

#include <brotli/decode.h>

#include "base/encoding.h"

namespace tarvel::host {
namespace {

constexpr auto kMediaTypes = std::to_array<std::pair<std::string_view, std::string_view>>({
    {".css", "text/css"},
    {".html", "text/html"},
    {".ico", "image/vnd.microsoft.icon"},
    {".js", "text/javascript"},
    {".json", "application/json"},
    {".png", "image/png"},
    {".svg", "image/svg+xml"},
    {".woff", "font/woff"},
    {".woff2", "font/woff2"},
});

std::string_view media_type_of(std::string_view key) {
    // The order of the rows does not matter: "a.json" does not end with ".js", nor "a.woff2" with
    // ".woff".
    for (const auto& [ending, type] : kMediaTypes) {
        if (key.ends_with(ending)) return type;
    }
    return "application/octet-stream";
}

const StoredAsset* find_asset(AssetTable table, std::string_view key) {
    const auto found = std::ranges::find(table, key, &StoredAsset::key);
    return found == table.end() ? nullptr : &*found;
}

}  // namespace

Result<Asset> read_asset(AssetTable table, std::string_view key) {
    const StoredAsset* stored = find_asset(table, key);
    if (stored == nullptr) return fail("asset not found: {}", key);
    std::string bytes(stored->size, '\0');
    std::size_t size = bytes.size();
    const auto outcome =
        BrotliDecoderDecompress(stored->brotli.size(), reinterpret_cast<const std::uint8_t*>(stored->brotli.data()),
                                &size, reinterpret_cast<std::uint8_t*>(bytes.data()));
    // Data that unpacks to more than `stored->size` bytes is refused here too, since the buffer
    // does not grow.
    if (outcome != BROTLI_DECODER_RESULT_SUCCESS) return fail("asset is damaged: {}", key);
    return Asset{std::move(bytes), media_type_of(key)};
}

Result<Asset> serve_asset(AssetTable table, std::string_view request_path) {
    if (request_path.ends_with('/')) request_path.remove_suffix(1);
    const std::string path = percent_decode(request_path);
    // "/" is cut to "" and matches at the third try, "/index.html". "/help/" tries "/help",
    // "/help.html" and "/help/index.html".
    for (const std::string& key : {path, path + ".html", path + "/index.html"}) {
        if (find_asset(table, key) != nullptr) return read_asset(table, key);
    }
    // Reached only when none of the keys exists: a damaged asset has already been answered with
    // its error.
    return read_asset(table, "/index.html");
}

}  // namespace tarvel::host
