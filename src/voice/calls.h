#pragma once

#include <string>
#include <string_view>

#include "base/json_fwd.h"
#include "base/result.h"

// The page's WebRTC calls, set up and released through the voice sidecar. The sound itself never passes here.

namespace tarvel {

struct VoiceCall {
    std::string location;  ///< Names the call.
    std::string sdp;       ///< The answer to the offer.

    Json to_json() const;
};

/// A call whose answer is refused is released again, for the gateway holds it all the same.
Result<VoiceCall> create_voice_call(std::string_view sdp, const Json& session);

/// A call that is gone already counts as released.
Result<void> delete_voice_call(std::string_view call_id);

}  // namespace tarvel
