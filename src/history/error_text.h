#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Facts that Codex only mentions in the text of an error. Words are matched in any ASCII case.

namespace tarvel {

/// Between 100 and 599: after words such as "status code", or else at the start of the text.
std::optional<std::uint16_t> http_status_from_text(std::string_view text);

/// The 2 of "retry 2/5" or "attempt #2", but not of "retry 2.5" or "autoretry 2". At least 1.
std::optional<std::uint32_t> retry_attempt_from_text(std::string_view text);

/// The id after "request id:", "response_id:" and their like.
std::optional<std::string> request_id_from_text(std::string_view text);

/// Whether `text` has the length and the characters of a request id.
bool is_request_id(std::string_view text);

}  // namespace tarvel
