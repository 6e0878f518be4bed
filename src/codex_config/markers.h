#pragma once

#include <array>
#include <string_view>

#include "codex_config/toml_lines.h"

namespace tarvel {

/// The two comment lines around a part of `config.toml` that we write.
struct Markers {
    std::string_view begin;
    std::string_view end;
};

/// Who writes a block, and takes it out again before writing it anew. Each leaves the other's block as it stands.
enum class BlockWriter { voice_sidecar, sync };

struct ManagedBlock {
    Markers markers;
    BlockWriter writer;
};

// Our blocks, in the order in which they stand in the file.

/// At the very top, above all else: where Codex finds the voice sidecar.
inline constexpr ManagedBlock kVoiceBlock{
    {"# >>> tarvel managed (voice sidecar) >>>", "# <<< tarvel managed (voice sidecar) <<<"},
    BlockWriter::voice_sidecar};
/// Above the user's lines: the model and the provider that Codex takes.
inline constexpr ManagedBlock kTopBlock{{"# >>> tarvel managed (top) >>>", "# <<< tarvel managed (top) <<<"},
                                        BlockWriter::sync};
/// Around the web-search switch, in the user's `[features]` table if there is one, else below the user's lines.
inline constexpr ManagedBlock kWebSearchBlock{
    {"# >>> tarvel managed (standalone web search) >>>", "# <<< tarvel managed (standalone web search) <<<"},
    BlockWriter::sync};
/// Below all of the user's lines: our provider, servers and marketplaces.
inline constexpr ManagedBlock kProviderBlock{
    {"# >>> tarvel managed (provider) >>>", "# <<< tarvel managed (provider) <<<"}, BlockWriter::sync};

inline constexpr std::array kManagedBlocks{kVoiceBlock, kTopBlock, kWebSearchBlock, kProviderBlock};

/// Whether `line` is `marker`, but for white space around it.
bool is_marker(const TomlLine& line, std::string_view marker);

bool is_either_marker(const TomlLine& line, const Markers& markers);

/// Whether `line` is a marker that a sync writes, or that one of an earlier version wrote.
bool is_sync_marker(const TomlLine& line);

/// Whether `line` is the marker of any block of ours, or of one that an earlier version wrote.
bool is_our_marker(const TomlLine& line);

}  // namespace tarvel
