#pragma once

#include <string>
#include <vector>

#include "platform/path.h"

namespace tarvel {

/// A plug-in whose files Codex has copied into its home.
struct CachedPlugin {
    std::string name;
    std::string marketplace;
    bool has_skill;  ///< A "SKILL.md" lies in its folder, at most five levels down.

    std::string id() const;
};

/// Ordered by id. What cannot be read, or has an invalid name, is left out.
std::vector<CachedPlugin> list_cached_plugins(const Path& codex_home);

}  // namespace tarvel
