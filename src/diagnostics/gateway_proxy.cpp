#include "diagnostics/gateway_proxy.h"

#include <initializer_list>

#include "base/text.h"
#include "platform/environment.h"

namespace tarvel {
namespace {

struct Variable {
    std::string_view name;
    std::string value;
};

std::optional<Variable> first_filled(std::initializer_list<net::ProxyVariable> variables) {
    for (const std::string_view name : net::spellings(variables)) {
        if (auto value = env_var(name); value && !is_blank(*value)) return Variable{name, *std::move(value)};
    }
    return std::nullopt;
}

Result<net::Proxy> read_proxy(const Variable& variable) {
    const auto& [name, value] = variable;
    const auto url = net::parse_url(value.contains("://") ? value : "http://" + value);
    if (!url || url->scheme != "http") return fail("{} is malformed or uses an unsupported proxy scheme", name);
    const auto proxy = net::parse_proxy(value);
    if (!proxy) return fail("{} is malformed or unsupported", name);
    return *proxy;
}

}  // namespace

Result<std::optional<net::Proxy>> select_gateway_proxy(std::string_view base_url) {
    const auto url = net::parse_url(base_url);
    if (!url) return fail("gateway URL is invalid");
    const auto exclusions = net::no_proxy_list();
    if (exclusions && net::no_proxy_matches(*exclusions, *url)) return std::nullopt;
    if (!is_one_of(url->scheme, {"http", "https"})) return fail("gateway URL uses an unsupported scheme");

    const auto variable = url->scheme == "http" ? first_filled({net::kHttpProxy, net::kAllProxy})
                                                : first_filled({net::kHttpsProxy, net::kAllProxy});
    if (!variable) return std::nullopt;
    return read_proxy(*variable);
}

}  // namespace tarvel
