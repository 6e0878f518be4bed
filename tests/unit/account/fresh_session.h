#pragma once

#include <gtest/gtest.h>

#include "account/active_workspace.h"
#include "account/session_state.h"
#include "headless/memory_store.h"
#include "platform/credentials.h"
#include "unit/support/results.h"
#include "unit/support/test_profile.h"

namespace tarvel {

/// Starts signed out, with an empty store and home, and counts the stops of the voice sidecar.
class FreshSession : public testing::Test {
protected:
    using Operation = memory_store::Operation;

    FreshSession() {
        memory_store::reset();
        voice_stop_outcome = {};
        set_voice_stop([] {
            ++voice_stops;
            return voice_stop_outcome;
        });
        must(read_active_workspace());
        voice_stops = 0;
    }

    ~FreshSession() override { memory_store::reset(); }

    static std::optional<std::string> stored(std::string_view key) { return must(read_credential(key)); }

    /// Makes one operation on one key fail with the text that it answers, until `mend_store`.
    static std::string break_store(Operation broken, std::string_view broken_key) {
        memory_store::set_fault([=](Operation operation, std::string_view key) -> std::optional<std::string> {
            if (operation == broken && key == broken_key) return "store is down";
            return std::nullopt;
        });
        return "store is down";
    }

    static void mend_store() { memory_store::set_fault({}); }

    static inline int voice_stops = 0;
    static inline Result<void> voice_stop_outcome;
    TestProfile profile;
};

}  // namespace tarvel
