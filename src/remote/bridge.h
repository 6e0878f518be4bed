#pragma once

#include <optional>
#include <string>

#include "base/failure.h"
#include "base/json_fwd.h"
#include "base/result.h"

// The phone remote: a phone on the local network drives the Codex desktop app. It is off when the program starts.

namespace tarvel {

struct BridgeStatus {
    bool running = false;
    std::optional<std::string> url;        ///< While it runs, and the machine has a LAN address.
    std::optional<std::string> pair_code;  ///< Of the latest start, also after a stop.
    bool codex_cdp = false;                ///< Whether Codex's debugging port answers.

    Json to_json() const;
};

/// Why the remote cannot reach Codex. The text of each begins with its name and a colon, which the page leaves out.
enum class CodexUnreachable { none, timeout, msix, no_codex };

std::string_view kind_name(CodexUnreachable reason);

/// Opens the pairing server with a new code, first restarting Codex if its debugging port is closed. Changes nothing
/// while the remote runs.
KindedResult<BridgeStatus, CodexUnreachable> bridge_start();

BridgeStatus bridge_status();

/// The port is free when this returns.
BridgeStatus bridge_stop();

}  // namespace tarvel
