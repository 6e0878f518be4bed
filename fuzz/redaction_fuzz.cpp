// Text of any bytes with a token put in behind one of the markers that redaction knows: the token never comes out.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/json.h"
#include "base/redaction.h"
#include "fuzz/fuzz_support.h"

namespace tarvel {
namespace {

constexpr std::string_view kToken = "tvk9Q2zX7pLm4R8w";
constexpr auto kMarkers = std::to_array<std::string_view>(
    {"Bearer ", "Authorization: Bearer ", "?access_token=", "&refresh_token=", "api_key=", "token=", "password=",
     "\"Secret\" : ", "X-Api-Key: ", "authorization: Basic ", "Bearer\t", "Bearer%20", "bearer token ",
     "&client_secret=", "passwd = ", "Cookie: ", "\"session_key\":"});
constexpr auto kQuotes = std::to_array<std::string_view>({"", "\"", "'", "\\\""});
constexpr auto kEndings = std::to_array<std::string_view>({" ", "", "&", ")", ",", "\n", "\"", "'"});

void expect_no_token(std::string_view redacted, std::string_view what) {
    fuzz::expect(!redacted.contains(kToken), what);
}

}  // namespace
}  // namespace tarvel

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tarvel;
    if (size < 2) return 0;
    const std::string_view marker = kMarkers[data[0] % kMarkers.size()];
    const std::string_view quote = kQuotes[data[0] / kMarkers.size() % kQuotes.size()];
    const std::string_view ending = kEndings[data[1] % kEndings.size()];
    const std::string_view rest = fuzz::text_of(data + 2, size - 2);
    const std::string_view before = rest.substr(0, rest.size() / 2);
    const std::string_view after = rest.substr(rest.size() / 2);
    // The fuzzer may spell the token itself where no marker stands, and then it is rightly left.
    if (rest.contains(kToken.substr(0, 4))) return 0;

    const std::string text = fmt::format("{}{}{}{}{}{}{}", before, marker, quote, kToken, quote, ending, after);
    expect_no_token(redact_secrets(text), "redact_secrets removes a marked token");
    expect_no_token(redact_known_secret(text, kToken), "redact_known_secret removes the secret");

    const std::string line = redact_text(text);
    expect_no_token(line, "redact_text removes a marked token");
    fuzz::expect(!line.contains('\n') && !line.contains('\r'), "redact_text gives one line");

    Json value{{"detail", text}, {"items", Json::array({text})}};
    redact_json(value);
    // Its strings rather than its JSON text, in which an escaped tab before "vk9…" would spell the token.
    expect_no_token(value["detail"].get<std::string>(), "redact_json removes a marked token");
    expect_no_token(value["items"][0].get<std::string>(), "redact_json removes a marked token in a list");
    std::ignore = sanitize_url(rest);
    std::ignore = truncate_chars(rest, data[1]);
    return 0;
}
