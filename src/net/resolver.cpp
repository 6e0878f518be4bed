/*
 * Looks up a host with Boost.Asio's blocking resolver, on an io_context made for that one call.
 */
#include "net/resolver.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include "platform/process.h"

namespace tarvel::net {

Result<std::vector<std::string>> resolve_host(std::string_view host, std::uint16_t port) {
    using Resolver = boost::asio::ip::tcp::resolver;
    boost::asio::io_context context;
    boost::system::error_code error;
    // The port goes in as digits, and numeric_service keeps it from being looked up as a service
    // name.
    const auto entries = Resolver(context).resolve(host, std::to_string(port), Resolver::numeric_service, error);
    if (error) return fail(console_text(error.message()));
    std::vector<std::string> addresses;
    for (const auto& entry : entries) addresses.push_back(entry.endpoint().address().to_string());
    return addresses;
}

}  // namespace tarvel::net
