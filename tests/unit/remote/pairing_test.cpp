#include "remote/pairing.h"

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

TEST(PairCode, AlwaysHasSixDigitsAndVaries) {
    std::set<std::string> codes;
    for (int draw = 0; draw < 200; ++draw) codes.insert(new_pair_code());
    EXPECT_GT(codes.size(), 190U);
    for (const std::string& code : codes) EXPECT_TRUE(code.size() == 6 && std::ranges::all_of(code, is_ascii_digit));
}

}  // namespace
}  // namespace tarvel
