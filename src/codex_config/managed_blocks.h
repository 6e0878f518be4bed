#pragma once

#include <map>

#include "codex_config/managed_tables.h"
#include "codex_config/toml_lines.h"

// Telling the user's part of `config.toml` from ours. The markers alone cannot: Codex writes each new setting next to
// its siblings, which is often between them. So what leaves a block is only what we put there.

namespace tarvel {

/// For each table of ours that was taken out, the keys that someone else had added to it.
using Additions = std::map<KeyPath, TomlLines>;

struct UserConfig {
    TomlLines lines;
    Additions additions;
};

/// Whether our web-search switch stays in a `[features]` table that stays, to be marked again in the same place.
enum class WebSearchSwitch { remove, keep };

/// Whether `line` sets a key that our top block sets: `model`, `model_provider` or `model_catalog_json`.
bool selects_model(const TomlLine& line);

/// Whether root lines that choose a model outside our blocks go, as a sync wants, or stay as the user's own, as a
/// hand-back wants of a file that a sync has already been through. Those that name our provider or our catalog go
/// either way.
enum class StrayModelLines { remove, keep };

/// `file` without our markers, what we wrote between them, and stray copies of our root keys and provider tables.
UserConfig strip_managed_blocks(const TomlLines& file, const TableOwnership& ownership, WebSearchSwitch web_search,
                                StrayModelLines stray_model_lines = StrayModelLines::remove);

/// The user's lines, with the additions to tables that we no longer write. Codex refuses to start on half a provider,
/// server or marketplace, so what was added to those, sub-tables included, is kept as comments.
TomlLines with_orphaned_additions(UserConfig user);

/// Puts our markers back around lines of ours that lost them, by `written`, our blocks as the last sync wrote them:
/// the end marker of our top block where Codex dropped it, below the keys that we write there; when someone took a
/// block's markers away, the keys of our top block at the root and our web-search switch; and the tables that we
/// wrote in the provider block, wherever they stand. Answers whether it marked any.
bool mark_our_lines(TomlLines& file, const TomlLines& written);

/// Whether `file` has a marker or a provider table of ours.
bool is_managed(const TomlLines& file);

}  // namespace tarvel
