#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "diagnostics/probe_result.h"

namespace tarvel {

struct EffortProbe {
    std::string effort;
    ProbeResult result;

    Json to_json() const;
};

struct ModelTestResult {
    std::string model;
    /// The first probe that passed, else the first. None when no probe ran, and `error` says why.
    std::optional<ProbeResult> result;
    /// Empty when the workspace lists no efforts for the model, which is then probed once without one.
    std::vector<EffortProbe> efforts;
    std::optional<std::string> error;

    bool ok() const { return result && result->ok; }
    Json to_json() const;
};

/// Probes `model` with each reasoning effort that the workspace offers for it, and logs the outcome. Blocks.
ModelTestResult test_model(std::string_view admin_base, const std::string& model);

}  // namespace tarvel
