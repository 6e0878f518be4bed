/*
 * Finds the IPv4 address of an adapter that has a default route, which passes over adapters that
 * lead only to local or virtual networks. The first match in the system's list wins, and without
 * one there is no address.
 */
#include "platform/lan_address.h"

#include <arpa/inet.h>
#include <ifaddrs.h>

#include <array>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>

namespace tarvel {
namespace {

std::set<std::string> default_route_adapters() {
    std::set<std::string> adapters;
    std::ifstream table("/proc/net/route");
    for (std::string row; std::getline(table, row);) {
        std::string adapter;
        std::string destination;
        std::istringstream(row) >> adapter >> destination;
        // A row starting "eth0 00000000" adds "eth0". The heading row never matches, as its second
        // word is a title.
        if (destination == "00000000") adapters.insert(adapter);
    }
    return adapters;
}

}  // namespace

std::optional<std::string> local_ipv4_address() {
    ifaddrs* first = nullptr;
    if (getifaddrs(&first) != 0) return std::nullopt;
    const std::unique_ptr<ifaddrs, decltype(&freeifaddrs)> owned(first, freeifaddrs);

    const auto routed = default_route_adapters();
    for (const ifaddrs* entry = first; entry; entry = entry->ifa_next) {
        // Adapters without an address have a null `ifa_addr`.
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET || !routed.contains(entry->ifa_name)) continue;
        std::array<char, INET_ADDRSTRLEN> text{};
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr, text.data(), text.size());
        return text.data();
    }
    return std::nullopt;
}

}  // namespace tarvel
