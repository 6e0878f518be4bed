#pragma once

#include <string_view>

#include "base/clock.h"
#include "base/diagnostic.h"

namespace tarvel {

/// How the two syncs differ in the steps that they share.
struct SyncFlow {
    std::string_view name;
    std::string_view revoke_reason;
    Duration policy_timeout;
    /// Whether it names each step as it goes, and quotes an answer that it cannot read.
    bool verbose;

    /// A diagnostic line in the flow's name.
    void note(std::string_view text) const { diagnostic("{}: {}", name, text); }

    /// The same, in a verbose flow only.
    void trace(std::string_view text) const {
        if (verbose) note(text);
    }
};

}  // namespace tarvel
