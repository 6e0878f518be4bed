#include "remote/pairing.h"

#include <cstdint>
#include <cstring>

#include <fmt/core.h>

#include "platform/random.h"

namespace tarvel {
namespace {

constexpr int kFailureLimit = 8;
constexpr std::chrono::seconds kLockTime(60);

}  // namespace

std::string new_pair_code() {
    std::uint64_t number = 0;
    std::memcpy(&number, random_bytes(sizeof number).data(), sizeof number);
    return fmt::format("{:06}", number % 1'000'000);
}

Admission PairingGate::admit(std::span<const std::string_view> codes, Time now) {
    if (now < locked_until_) return Admission::locked;
    if (codes.size() == 1 && codes.front() == code_) {
        failures_ = 0;
        return Admission::paired;
    }
    if (!codes.empty() && ++failures_ == kFailureLimit) {
        failures_ = 0;
        locked_until_ = now + kLockTime;
    }
    return Admission::unpaired;
}

}  // namespace tarvel
