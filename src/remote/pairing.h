#pragma once

#include <chrono>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace tarvel {

/// Six digits from the system's secure random source.
std::string new_pair_code();

enum class Admission { paired, unpaired, locked };

/// Checks pair codes. Eight wrong ones in a row, from whichever devices, lock everybody out for a minute.
class PairingGate {
public:
    using Time = std::chrono::steady_clock::time_point;

    explicit PairingGate(std::string code) : code_(std::move(code)) {}

    /// Judges the codes that one request presents. None is no attempt; several are one wrong attempt.
    Admission admit(std::span<const std::string_view> codes, Time now);

private:
    std::string code_;
    int failures_ = 0;
    Time locked_until_ = Time::min();
};

}  // namespace tarvel
