#include "codex_config/markers.h"

#include <algorithm>

#include "base/text.h"

namespace tarvel {
namespace {

/// An earlier version's blocks are taken out by a sync, but not what stands between their markers.
bool is_legacy_marker(const TomlLine& line) {
    const std::string_view text = trim(line.text);
    return is_either_marker(line, {"# >>> codex-shim managed >>>", "# <<< codex-shim managed <<<"}) ||
           text.starts_with("# >>> tarvel direct-gateway") || text.starts_with("# <<< tarvel direct-gateway");
}

bool is_marker_of(const TomlLine& line, const std::optional<BlockWriter>& writer) {
    if (line.kind != TomlLine::Kind::comment) return false;
    return is_legacy_marker(line) || std::ranges::any_of(kManagedBlocks, [&](const ManagedBlock& block) {
               return (!writer || block.writer == *writer) && is_either_marker(line, block.markers);
           });
}

}  // namespace

bool is_marker(const TomlLine& line, std::string_view marker) {
    return line.kind == TomlLine::Kind::comment && trim(line.text) == marker;
}

bool is_either_marker(const TomlLine& line, const Markers& markers) {
    return is_marker(line, markers.begin) || is_marker(line, markers.end);
}

bool is_sync_marker(const TomlLine& line) {
    return is_marker_of(line, BlockWriter::sync);
}

bool is_our_marker(const TomlLine& line) {
    return is_marker_of(line, std::nullopt);
}

}  // namespace tarvel
