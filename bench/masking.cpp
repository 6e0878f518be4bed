// Masks a line of the log and a server's answer while the program holds a few secrets and while it holds many, and
// prints the microseconds that each took. masking.bench.ts compares them.

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "base/known_secrets.h"
#include "base/redaction.h"

namespace {

double microseconds_to_mask(std::string_view text) {
    constexpr int kRounds = 2000;
    const auto start = std::chrono::steady_clock::now();
    for (int round = 0; round < kRounds; ++round) std::ignore = tarvel::redact_text(text);
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / kRounds;
}

std::string repeated(std::string_view piece, std::size_t size) {
    std::string text;
    while (text.size() < size) text += piece;
    return text;
}

}  // namespace

int main() {
    const std::string line =
        repeated("request to https://gw.example.com/v1/responses failed with 401, retrying; ", 2000);
    // JSON of another platform escapes much: each escape is read in every spelling that it may stand for.
    const std::string answer =
        repeated(R"({"error":{"message":"token \u0027x\u0027 refused at https:\/\/gw\/v1?a=b%20c"}} )", 2000);
    std::vector<std::string> held;
    for (const std::size_t count : {3, 300}) {
        while (held.size() < count) held.push_back(fmt::format("held-secret/{:04}+value", held.size()));
        tarvel::remember_secrets("the bench", held);
        std::printf("{\"held\":%zu,\"line\":%.2f,\"answer\":%.2f}\n", count, microseconds_to_mask(line),
                    microseconds_to_mask(answer));
    }
}
