#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "codex_config/compose_config.h"
#include "codex_config/toml_lines.h"

// The tables of the provider block: how we write them, and how we know them again among those that Codex adds there.

namespace tarvel {

inline const KeyPath kProviderTable{"model_providers", "tarvel"};

/// What becomes of a table of the same name in the user's text.
enum class OnClash {
    yield,    ///< The user's stands, and ours is not written.
    replace,  ///< The user's goes.
};

struct ManagedTable {
    KeyPath path;
    std::string text;  ///< The header and the keys, each with its line feed.
    OnClash on_clash;
};

/// In the order of the file. `old_text` tells which plugins were switched off.
std::vector<ManagedTable> managed_tables(const ConfigInputs& inputs, std::string_view old_text);

/// The folders of `user_home` that Codex is told to trust, if they exist.
std::vector<Path> project_folders(const Path& user_home);

/// Knows our tables in one file. Without a `LocalMarketplace` at hand, that one is recognised by its folder.
class TableOwnership {
public:
    TableOwnership(const TomlLines& file, const MachineFacts& machine,
                   std::optional<LocalMarketplace> local_marketplace);

    /// Whether we wrote `section`, a header in the provider block with the lines under it.
    bool owns(std::span<const TomlLine> section) const;

    /// Whether `section` registers our sidecar. Codex can move that table out of the block when it adds a server.
    bool is_our_server(std::span<const TomlLine> section) const;

private:
    bool is_local_plugin(const std::string& id) const;

    std::optional<std::string> automation_program_;
    std::optional<LocalMarketplace> local_marketplace_;
    std::vector<std::string> local_marketplace_names_;
    std::vector<std::string> project_names_;
};

/// Whether `line`, a key in one of our tables, is one that we write there.
bool is_managed_key(const TomlLine& line);

}  // namespace tarvel
