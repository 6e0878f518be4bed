// Requests from a phone, one after another to one pairing gate. Each is laid out as on the wire, without the line
// breaks' carriage returns and the body's length: "METHOD TARGET", header lines, an empty line, the body. A zero byte
// ends a request. Whatever they hold, the Codex window is reached only with the pair code.

#include <cstddef>
#include <cstdint>

#include "base/text.h"
#include "fuzz/fuzz_support.h"
#include "remote/pairing_server.h"

namespace tarvel {
namespace {

constexpr std::string_view kCode = "004217";

net::ServerRequest request_of(std::string_view text) {
    net::ServerRequest request;
    const std::size_t head_end = std::min(text.find("\n\n"), text.size());
    const std::vector<std::string_view> head = split(text.substr(0, head_end), '\n');
    const std::vector<std::string_view> request_line = split(head.front(), ' ');
    request.method = request_line.front();
    if (request_line.size() > 1) request.target = request_line[1];
    for (std::size_t at = 1; at < head.size(); ++at) {
        const std::string_view line = head[at];
        const std::size_t colon = std::min(line.find(':'), line.size());
        const std::string_view value = trim(line.substr(std::min(colon + 1, line.size())));
        request.headers.push_back({std::string(line.substr(0, colon)), std::string(value)});
    }
    request.body = text.substr(std::min(head_end + 2, text.size()));
    return request;
}

bool presents_the_code(const net::ServerRequest& request) {
    const auto codes = request.header_values("x-pair");
    return codes.size() == 1 && codes.front() == kCode;
}

}  // namespace
}  // namespace tarvel

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tarvel;
    PairingGate gate{std::string(kCode)};
    bool reached = false;
    const CodexWindow window{.read_messages =
                                 [&] {
                                     reached = true;
                                     return std::vector<std::string>{"hello"};
                                 },
                             .send_text = [&](std::string_view) -> Result<void> {
                                 reached = true;
                                 return {};
                             }};
    for (const std::string_view text : split(fuzz::text_of(data, size), '\0')) {
        const net::ServerRequest request = request_of(text);
        reached = false;
        const net::ServerResponse response = answer_phone(request, gate, window);
        const bool api = request.path().starts_with("/api");
        fuzz::expect(!reached || presents_the_code(request), "only the pair code reaches the Codex window");
        fuzz::expect(!api || response.status != 200 || presents_the_code(request),
                     "only the pair code is answered on the API");
    }
    return 0;
}
