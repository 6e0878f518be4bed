#include "codex_config/markers.h"

#include "base/text.h"

namespace tarvel {
namespace {

bool is_legacy_marker(const TomlLine& line) {
    const std::string_view text = trim(line.text);
    return is_either_marker(line, {"# >>> codex-shim managed >>>", "# <<< codex-shim managed <<<"}) ||
           text.starts_with("# >>> tarvel direct-gateway") || text.starts_with("# <<< tarvel direct-gateway");
}

}  // namespace

bool is_marker(const TomlLine& line, std::string_view marker) {
    return line.kind == TomlLine::Kind::comment && trim(line.text) == marker;
}

bool is_either_marker(const TomlLine& line, const Markers& markers) {
    return is_marker(line, markers.begin) || is_marker(line, markers.end);
}

bool is_sync_marker(const TomlLine& line) {
    if (line.kind != TomlLine::Kind::comment) return false;
    return is_either_marker(line, kTopMarkers) || is_either_marker(line, kProviderMarkers) ||
           is_either_marker(line, kWebSearchMarkers) || is_legacy_marker(line);
}

}  // namespace tarvel
