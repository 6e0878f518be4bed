#include "remote/relay_protocol.h"

#include "base/encoding.h"
#include "base/json_read.h"
#include "base/redaction.h"
#include "base/text.h"
#include "net/url.h"

namespace tarvel {

std::string RelayLogin::url() const {
    return fmt::format("{}?token={}&device_id={}&device_name={}&platform=windows", net::join_url(base_url, "/ws"),
                       percent_encode(access_token), percent_encode(device_id), percent_encode(device_name));
}

std::string RelayLogin::redacted(std::string_view text) const {
    if (access_token.empty()) return std::string(text);
    return replace_all(replace_all(text, percent_encode(access_token), kRedacted), access_token, kRedacted);
}

std::optional<RelayCommand> parse_relay_command(std::string_view message) {
    const auto json = parse_json(message);
    if (!json || text_member(*json, "type") != "cmd") return std::nullopt;
    return RelayCommand{text_member(*json, "id").value_or(""), text_member(*json, "text").value_or("")};
}

std::string relay_result_message(const RelayCommand& command, const Result<void>& outcome) {
    return json_text({{"error", outcome ? "" : outcome.error()},
                      {"id", command.id},
                      {"ok", outcome.has_value()},
                      {"type", "result"}});
}

}  // namespace tarvel
