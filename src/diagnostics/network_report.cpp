/*
 * Assembles the network part of a diagnostic text as lines that each end in a newline.
 * describe_network asks in turn the environment variables, the Windows registry and the two
 * built-in servers, and a source that fails yields a short text or no line instead of stopping the
 * rest. Proxy values go through redact_url_credentials before they enter the text.
 * describe_proxy_setting and classify_network_error work on plain text alone, without access to
 * the system.
 */
#include "diagnostics/network_report.h"

#include <algorithm>
#include <array>
#include <span>

#include "base/redaction.h"
#include "base/settings.h"
#include "base/text.h"
#include "net/http_client.h"
#include "net/proxy.h"
#include "net/resolver.h"
#include "platform/environment.h"
#include "platform/process.h"

namespace tarvel {
namespace {

using namespace std::chrono_literals;

constexpr Duration kReachTimeout = 10s;
constexpr std::size_t kMaxAddresses = 4;
constexpr std::size_t kMaxFailureCharacters = 200;
constexpr const char* kInternetSettings = R"(HKCU\Software\Microsoft\Windows\CurrentVersion\Internet Settings)";

std::string proxy_variable_lines() {
    std::string lines;
    constexpr std::array kListed{net::kHttpProxy, net::kHttpsProxy, net::kAllProxy, net::kNoProxy};
    // All upper-case spellings first, then all lower-case ones.
    for (const auto spelling : {&net::ProxyVariable::upper_case, &net::ProxyVariable::lower_case}) {
        for (const net::ProxyVariable& variable : kListed) {
            const std::string_view name = variable.*spelling;
            // An unset variable and an empty one are treated alike and give no line.
            const std::string value = env_var(name).value_or("");
            if (!value.empty()) lines += fmt::format("env {}: {}\n", name, redact_url_credentials(value));
        }
    }
    return lines;
}

/// Windows keeps either one address, or a list such as "http=a:80;https=b:80".
std::string redact_proxy_list(std::string_view list) {
    // A semicolon may also stand in a password, so only one before a known scheme begins an entry.
    constexpr auto kSchemes = std::to_array<std::string_view>({"http=", "https=", "ftp=", "socks="});
    std::string redacted;
    std::string address;
    // Pieces gather in address until a known scheme starts the next entry, and only then is the
    // whole address redacted. In "http=u:p;w@a:80;https=b:80" the middle piece has no scheme, so
    // "u:p;w@a:80;" is redacted as one address. Redacting piece by piece would miss a password
    // that a semicolon splits.
    for (const std::string_view piece : split(list, ';')) {
        const auto scheme = std::ranges::find_if(kSchemes, [&](auto name) { return piece.starts_with(name); });
        const std::string_view label = scheme == kSchemes.end() ? "" : *scheme;
        if (!label.empty()) redacted.append(redact_url_credentials(std::exchange(address, {}))).append(label);
        address.append(piece.substr(label.size())).push_back(';');
    }
    // Each piece added a semicolon, so the last one is surplus.
    address.pop_back();
    return redacted + redact_url_credentials(address);
}

std::optional<std::string> read_proxy_setting(const std::string& name) {
    const auto run = run_to_end({.program = "reg", .args = {"query", kInternetSettings, "/v", name}});
    const std::string output = run ? console_text(run->output) : "";
    // A failed run gives an empty output and so no row, which the caller sees as nullopt, just
    // like a value that is not set.
    for (const std::string_view row : split_lines(output)) {
        if (trim_start(row).starts_with(name)) return describe_proxy_setting(row);
    }
    return std::nullopt;
}

std::string system_proxy_line(Language language) {
    std::vector<std::string> found;
    for (const auto* name : {"ProxyEnable", "ProxyServer", "AutoConfigURL"}) {
        if (auto setting = read_proxy_setting(name)) found.push_back(*std::move(setting));
    }
    if (found.empty()) found.push_back(language.say("获取失败（reg query）", "unavailable (reg query failed)"));
    return language.say("系统代理: {}\n", "System proxy: {}\n", join(found, "; "));
}

std::string dns_lookup_summary(const net::Url& url, Language language) {
    auto addresses = net::resolve_host(url.host_without_brackets(), url.port_or_default());
    if (!addresses) return language.say("解析失败: {}", "resolution failed: {}", addresses.error());
    if (addresses->empty()) return language.say("无解析记录", "no records");
    // The min keeps resize from growing a shorter list with empty entries.
    addresses->resize(std::min(addresses->size(), kMaxAddresses));
    return join(*addresses, ", ");
}

std::string reachability(const std::string& url, Language language) {
    const auto answer = net::send({.url = url, .timeouts = {.overall = kReachTimeout}});
    // Any HTTP status counts as reachable, even a 404, since it proves that a server answered.
    if (answer) return language.say("可达（HTTP {}）", "reachable (HTTP {})", answer->status());
    return language.say("不可达 — {}: {}", "unreachable — {}: {}", classify_network_error(answer.error(), language),
                        truncate_chars(answer.error(), kMaxFailureCharacters));
}

std::string server_lines(Language language) {
    std::string resolved;
    std::string reached;
    for (const auto& [server, path] :
         {std::pair(settings::kGatewayUrl, "/v1/models"), std::pair(settings::kDownloadUrl, "/")}) {
        // An address that cannot be built or parsed becomes an empty one, so its lines still
        // appear in the report.
        const std::string address = net::resolve_url(server, path).value_or("");
        const net::Url url = net::parse_url(address).value_or(net::Url());
        resolved += fmt::format("DNS {}: {}\n", url.host, dns_lookup_summary(url, language));
        reached += language.say("直连 {}: {}\n", "Direct {}: {}\n", url.host, reachability(address, language));
    }
    return resolved + reached;
}

}  // namespace

std::string describe_network(Language language) {
    std::string text = proxy_variable_lines();
    text += system_proxy_line(language);
    text += server_lines(language);
    return text + language.say("证书颁发者: 暂不可得（客户端依赖限制）\n",
                               "Certificate issuer: unavailable (client dependency limitation)\n");
}

std::string describe_proxy_setting(std::string_view row) {
    constexpr std::size_t kDataColumn = 2;
    const std::vector<std::string_view> words = split_words(row);
    if (words.size() <= kDataColumn) return join(words, " ");
    std::string data = join(std::span(words).subspan(kDataColumn), " ");
    // The query and the fragment of a script address may carry a key, so "p.pac?k=v" becomes
    // "p.pac". Without either, find_first_of gives npos and the whole address is kept.
    if (words.front() == "AutoConfigURL") data = data.substr(0, data.find_first_of("?#"));
    return fmt::format("{} {} {}", words[0], words[1], redact_proxy_list(data));
}

std::string classify_network_error(std::string_view error, Language language) {
    // The order of the tests decides, as one text can match several. "dns lookup timed out" is
    // reported as DNS and "tls handshake timeout" as a timeout, so moving a test changes results.
    const std::string lowered = ascii_lower(error);
    if (contains_any(lowered, {"dns", "resolve", "lookup"}))
        return language.say("DNS 解析失败", "DNS resolution failed");
    if (contains_any(lowered, {"timed out", "timeout"})) return language.say("超时", "timeout");
    if (lowered.contains("reset")) return language.say("连接重置", "connection reset");
    if (contains_any(lowered, {"certificate", "tls", "handshake", "ssl"})) {
        return language.say("TLS/证书错误", "TLS/certificate error");
    }
    if (lowered.contains("refused")) return language.say("连接被拒绝", "connection refused");
    return language.say("其它", "other");
}

}  // namespace tarvel
