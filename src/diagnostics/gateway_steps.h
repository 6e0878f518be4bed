#pragma once

#include <string_view>
#include <vector>

#include "account/me_config.h"
#include "diagnostics/language.h"
#include "diagnostics/secrets.h"
#include "diagnostics/selftest_step.h"

namespace tarvel {

/// The last two steps of the self-test: whether the gateway accepts the workspace's token, and whether the model that
/// `config_text` has Codex use answers.
std::vector<SelftestStep> run_gateway_steps(const MeConfig& config, std::string_view config_text, Language language,
                                            const Secrets& secrets);

}  // namespace tarvel
