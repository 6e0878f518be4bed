#include "platform/lan_address.h"

// clang-format off: IP Helper declares its address types only after Winsock.
#include <winsock2.h>
#include <iphlpapi.h>
// clang-format on

#include <cstddef>
#include <set>
#include <span>
#include <vector>

#include <fmt/core.h>

namespace tarvel {
namespace {

/// What `read` writes, in a buffer that grows for as long as it answers `too_small`. Empty on any other failure.
template <class Table, class Read>
std::vector<std::byte> read_table(ULONG size, DWORD too_small, Read read) {
    for (;;) {
        std::vector<std::byte> buffer(size);
        const DWORD outcome = read(reinterpret_cast<Table*>(buffer.data()), &size);
        if (outcome == NO_ERROR) return buffer;
        if (outcome != too_small) return {};
    }
}

std::set<DWORD> default_route_adapters() {
    const auto buffer =
        read_table<MIB_IPFORWARDTABLE>(sizeof(MIB_IPFORWARDTABLE), ERROR_INSUFFICIENT_BUFFER,
                                       [](auto* table, ULONG* size) { return GetIpForwardTable(table, size, FALSE); });
    if (buffer.empty()) return {};

    const auto* routes = reinterpret_cast<const MIB_IPFORWARDTABLE*>(buffer.data());
    std::set<DWORD> adapters;
    for (const MIB_IPFORWARDROW& route : std::span(&routes->table[0], routes->dwNumEntries)) {
        if (route.dwForwardDest == 0) adapters.insert(route.dwForwardIfIndex);
    }
    return adapters;
}

}  // namespace

std::optional<std::string> local_ipv4_address() {
    const auto routed = default_route_adapters();
    const auto buffer = read_table<IP_ADAPTER_ADDRESSES>(15'000, ERROR_BUFFER_OVERFLOW, [](auto* list, ULONG* size) {
        return GetAdaptersAddresses(AF_INET, 0, nullptr, list, size);
    });
    if (buffer.empty()) return std::nullopt;

    for (auto* adapter = reinterpret_cast<const IP_ADAPTER_ADDRESSES*>(buffer.data()); adapter;
         adapter = adapter->Next) {
        if (!routed.contains(adapter->IfIndex) || !adapter->FirstUnicastAddress) continue;
        const auto* address = reinterpret_cast<const sockaddr_in*>(adapter->FirstUnicastAddress->Address.lpSockaddr);
        const auto& bytes = address->sin_addr.S_un.S_un_b;
        return fmt::format("{}.{}.{}.{}", bytes.s_b1, bytes.s_b2, bytes.s_b3, bytes.s_b4);
    }
    return std::nullopt;
}

}  // namespace tarvel
