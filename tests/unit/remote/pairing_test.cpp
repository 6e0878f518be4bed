#include "remote/pairing.h"

#include "remote/pairing_server.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "base/text.h"

namespace tarvel {
namespace {

using namespace std::chrono_literals;

class Pairing : public testing::Test {
protected:
    Admission present(const std::vector<std::string_view>& codes) { return gate_.admit(codes, now); }

    void guess_wrong(int times) {
        for (int guess = 0; guess < times; ++guess) EXPECT_EQ(present({"4217"}), Admission::unpaired);
    }

    PairingGate::Time now;

private:
    PairingGate gate_{"004217"};
};

TEST_F(Pairing, TheEighthWrongCodeLocksForAMinuteAndThenCountingStartsOver) {
    guess_wrong(7);
    EXPECT_EQ(present({"000000", "004217"}), Admission::unpaired);
    now += 59s;
    EXPECT_EQ(present({"004217"}), Admission::locked);
    EXPECT_EQ(present({"4217"}), Admission::locked);
    now += 1s;
    guess_wrong(7);
    EXPECT_EQ(present({"004217"}), Admission::paired);
}

TEST_F(Pairing, TheRightCodeResetsTheCountAndNoCodeIsNotCounted) {
    for (int round = 0; round < 2; ++round) {
        guess_wrong(7);
        EXPECT_EQ(present({}), Admission::unpaired);
        EXPECT_EQ(present({"004217"}), Admission::paired);
    }
}

class PairingServer : public testing::Test {
protected:
    /// The status of a request with the code `code` to `path`, with the headers `Host` and `Origin` where given.
    int status(std::string_view host, std::string_view origin, std::string_view code, std::string path = "/api/send") {
        net::ServerRequest request{.method = "POST", .target = std::move(path), .body = R"({"text":"hi"})"};
        if (!host.empty()) request.headers.push_back({"Host", std::string(host)});
        if (!origin.empty()) request.headers.push_back({"Origin", std::string(origin)});
        if (!code.empty()) request.headers.push_back({"x-pair", std::string(code)});
        return answer_phone(request, gate_, window_).status;
    }

    std::vector<std::string> sent;

private:
    PairingGate gate_{"004217"};
    CodexWindow window_{.read_messages = [] { return std::vector<std::string>(); },
                        .send_text = [this](std::string_view text) -> Result<void> {
                            sent.emplace_back(text);
                            return {};
                        }};
};

TEST_F(PairingServer, AnswersOnlyThoseWhoAddressItByItsAddressFromItsOwnPage) {
    constexpr std::string_view kPhone = "192.168.1.20:8777";
    const std::tuple<std::string_view, std::string_view, int> cases[] = {
        {"rebound.example:8777", "", 421},
        {"192.168.1.20", "", 421},
        {"192.168.1.20:8778", "", 421},
        {"192.168.1.256:8777", "", 421},
        {"", "", 421},
        {kPhone, "http://rebound.example:8777", 403},
        {kPhone, "http://192.168.1.20:8777.evil.example", 403},
        {kPhone, "null", 403},
    };
    // More than enough to lock the gate, were any of them counted.
    for (int round = 0; round < 2; ++round) {
        for (const auto& [host, origin, expected] : cases) EXPECT_EQ(status(host, origin, "000000"), expected) << host;
    }
    EXPECT_EQ(status("rebound.example:8777", "", "", "/"), 421);
    EXPECT_TRUE(sent.empty());

    EXPECT_EQ(status(kPhone, "", "", "/?code=004217"), 200);
    EXPECT_EQ(status(kPhone, "http://192.168.1.20:8777", "004217"), 200);
    EXPECT_EQ(status("127.0.0.1:8777", "", "004217"), 200);
    EXPECT_EQ(sent, (std::vector<std::string>{"hi", "hi"}));
}

TEST(PairCode, AlwaysHasSixDigitsAndVaries) {
    std::set<std::string> codes;
    for (int draw = 0; draw < 200; ++draw) codes.insert(new_pair_code());
    EXPECT_GT(codes.size(), 190U);
    for (const std::string& code : codes) EXPECT_TRUE(code.size() == 6 && std::ranges::all_of(code, is_ascii_digit));
}

}  // namespace
}  // namespace tarvel
