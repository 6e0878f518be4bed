#include "app/commands.h"
#include "app/long_commands.h"
#include "base/clock.h"
#include "diagnostics/model_check.h"
#include "diagnostics/report.h"
#include "diagnostics/selftest.h"
#include "fixtures/models_interaction.h"

namespace tarvel {
namespace {

/// The acceptance run of the models page wants to see that a test does not hold up the window.
host::Command with_dispatch_record(const host::Command& test) {
    host::Command recorded = test;
    recorded.run = [test](const Json& args, const host::Respond& respond) {
        const Stopwatch stopwatch;
        test.run(args, [args, respond, stopwatch](const host::Answer& answer) {
            if (answer) {
                record_models_interaction_event("probe-command-returned", text_member(args, "model"),
                                                stopwatch.elapsed_millis(), "dispatch=returned");
            }
            respond(answer);
        });
    };
    return recorded;
}

}  // namespace

host::Commands diagnostics_commands() {
    return {
        status_command<build_diagnostic_bundle>("diagnostic_bundle", "diagnostic-bundle-done", "adminUrl", "lang"),
        status_command<run_gateway_selftest>("gateway_selftest", "selftest-done", "adminUrl", "lang"),
        with_dispatch_record(status_command<test_model>("test_model", "model-test-done", "adminUrl", "model")),
    };
}

}  // namespace tarvel
