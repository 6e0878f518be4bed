#pragma once

#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "platform/files.h"
#include "unit/support/results.h"
#include "unit/support/test_profile.h"

namespace tarvel {

/// A Codex home to put rollouts in.
class WithRollouts : public testing::Test {
protected:
    /// Writes "rollout-NAME.jsonl", last changed `age` ago.
    Path put_rollout(std::string_view name, std::string_view text, std::chrono::seconds age = std::chrono::hours(1)) {
        const Path path = sessions / "2026" / "01" / fmt::format("rollout-{}.jsonl", name);
        put_file(path, text);
        must(set_modified_time(path, std::chrono::system_clock::now() - age));
        return path;
    }

    TestProfile profile;
    Path sessions = profile.codex_home() / "sessions";
};

/// A rollout line as Codex writes it.
inline std::string line(std::string_view type, std::string_view payload, std::string_view timestamp = "t") {
    return fmt::format(R"({{"timestamp":"{}","ordinal":1,"type":"{}","payload":{}}})", timestamp, type, payload) + '\n';
}

inline std::string message(std::string_view role, std::string_view text, std::string_view timestamp = "t") {
    return line("response_item",
                fmt::format(R"({{"type":"message","role":"{}","content":[{{"text":"{}"}}]}})", role, text), timestamp);
}

}  // namespace tarvel
