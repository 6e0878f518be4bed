#pragma once

#include <string>
#include <vector>

#include "base/result.h"
#include "codex_config/models.h"
#include "platform/path.h"

namespace tarvel {

struct WrittenCatalog {
    std::vector<std::string> models;  ///< Distinct, and never empty.
    std::string default_model;
    Path path;
};

/// Replaces the file from which Codex learns its models. An empty list is refused and leaves the old file, because
/// Codex does not start on an empty catalog.
Result<WrittenCatalog> write_catalog(const std::vector<std::string>& models, const ReasoningLevels& levels);

}  // namespace tarvel
