#pragma once

#include <optional>
#include <string>

#include "base/result.h"
#include "platform/path.h"

// The folder that `config.toml` names as the curated marketplace: the shipped one, until a sync has stored the
// company's current catalog.

namespace tarvel {

/// Nullopt until a folder has been set. From any thread, under any other lock.
std::optional<Path> curated_marketplace_source();

/// The last caller wins.
void set_curated_marketplace_source(const Path& folder);

/// Makes the shipped folder the source, if it is there.
void remember_curated_marketplace_dir();

/// Registers `folder` as the curated marketplace through `agent`. The agent refuses a name that another folder holds,
/// and every sync has registered one, so that one goes first, and comes back if the agent refuses `folder`.
Result<void> register_curated_folder(const Path& agent, const Path& folder);

/// Registers the shipped folder through the agent, and says so.
Result<std::string> register_tarvel_marketplace();

}  // namespace tarvel
