#pragma once

#include <string_view>

#include "codex_config/toml_lines.h"

namespace tarvel {

/// The two comment lines around a part of `config.toml` that we write.
struct Markers {
    std::string_view begin;
    std::string_view end;
};

inline constexpr Markers kTopMarkers{"# >>> tarvel managed (top) >>>", "# <<< tarvel managed (top) <<<"};
inline constexpr Markers kProviderMarkers{"# >>> tarvel managed (provider) >>>", "# <<< tarvel managed (provider) <<<"};
inline constexpr Markers kWebSearchMarkers{"# >>> tarvel managed (standalone web search) >>>",
                                           "# <<< tarvel managed (standalone web search) <<<"};
inline constexpr Markers kVoiceMarkers{"# >>> tarvel managed (voice sidecar) >>>",
                                       "# <<< tarvel managed (voice sidecar) <<<"};

/// Whether `line` is `marker`, but for white space around it.
bool is_marker(const TomlLine& line, std::string_view marker);

bool is_either_marker(const TomlLine& line, const Markers& markers);

/// Whether `line` is a marker that a sync writes, or that one of an earlier version wrote.
bool is_sync_marker(const TomlLine& line);

}  // namespace tarvel
