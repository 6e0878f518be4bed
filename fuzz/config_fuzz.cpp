// The passes over `config.toml` on any text: the scanner, a sync's composition, the voice block and the hand-back.

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "codex_config/byok_channels.h"
#include "codex_config/compose_config.h"
#include "codex_config/edit_config.h"
#include "codex_config/hand_back.h"
#include "codex_config/markers.h"
#include "codex_config/toml_lines.h"
#include "codex_config/toml_values.h"
#include "codex_config/voice_block.h"
#include "fuzz/fuzz_support.h"

namespace tarvel {
namespace {

/// The first byte of an input picks among these, so that one corpus reaches the branches of each.
ConfigInputs config_inputs(std::uint8_t choice) {
    ConfigInputs inputs{.base_url = "https://gateway.example.com/v1",
                        .token = "fuzz-token",
                        .models = {"gpt-5", "gpt-5-mini"},
                        .default_model = "gpt-5",
                        .catalog_path = Path("codex-home") / "catalog.json",
                        .default_reasoning_effort = {{"gpt-5", "medium"}},
                        .machine = {.user_home = Path("home")}};
    // Each bit is tested on its own, so the settings combine freely: 37 (32 + 4 + 1) gives a Codex
    // version, a channel comment and an automation program, and leaves the others as built above.
    // No test reads the bit worth 128, so 165 gives the same inputs as 37.
    if (choice & 1) inputs.codex_version = "0.200.0";
    if (choice & 2) inputs.policy_effort = "high";
    if (choice & 4) inputs.channel_comment = fmt::format("{}personal", kChannelCommentPrefix);
    if (choice & 8) inputs.disabled_plugins = {"fuzz@local"};
    if (choice & 16) {
        inputs.local_marketplace = LocalMarketplace{
            .name = "local", .root = Path("codex-home") / ".tmp" / "plugins", .plugins = {"fuzz", "other"}};
    }
    if (choice & 32) inputs.machine.automation_program = Path("bin") / "tarvel-automation";
    inputs.machine.has_codex_home_variable = (choice & 64) != 0;
    return inputs;
}

void scanner_keeps_every_byte(std::string_view text) {
    // The expected side drops a byte order mark, so losing that mark passes, while any other lost,
    // added or changed byte ends the run.
    fuzz::expect(join_lines_exactly(scan_toml(text)) == without_byte_order_mark(text),
                 "the scanner's lines join to the text they came from");
}

void composing_again_changes_nothing(std::string_view text, const ConfigInputs& inputs) {
    const auto composed = compose_config(text, inputs);
    // Arbitrary text may rightly be refused, so that one kind of failure is accepted and ends the
    // check. Any other kind aborts.
    if (!composed) {
        fuzz::expect(composed.error().kind == EditFailure::refused,
                     "a composition fails only by the validation refusal");
        return;
    }
    fuzz::expect(check_toml(*composed).has_value(), "a composed file parses");
    const auto again = compose_config(*composed, inputs);
    // A refusal on this second pass breaks the promise too, since its input is the composer's own
    // output.
    fuzz::expect(again && *again == *composed, "composing the result again changes no byte");
}

void voice_block_stands_once(std::string_view text) {
    const auto composed = compose_voice_config(text, "https://gateway.example.com", "http://127.0.0.1:8790");
    // A failure of any kind is accepted here; the promises below are only about text that was
    // produced.
    if (!composed) return;
    fuzz::expect(check_toml(*composed).has_value(), "a file with the voice block parses");
    fuzz::expect(!leading_voice_block(*composed).empty(), "the file begins with the voice block");
    const auto again = compose_voice_config(*composed, "https://gateway.example.com", "http://127.0.0.1:8790");
    fuzz::expect(again && *again == *composed, "writing the voice block again changes no byte");
}

void hand_back_leaves_no_marker(std::string_view text, const MachineFacts& machine) {
    // Takes the raw input and not a composed file, so there are markers to remove only if the
    // input itself spells them.
    const auto released = released_config(text, machine);
    if (!released) return;
    fuzz::expect(std::ranges::none_of(scan_toml(*released), is_sync_marker), "the user's part has none of our markers");
}

}  // namespace
}  // namespace tarvel

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tarvel;
    // Without a first byte there is no choice to read, and `size - 1` would wrap round to a huge
    // length.
    if (size == 0) return 0;
    const ConfigInputs inputs = config_inputs(data[0]);
    // The choice byte is not part of the text: the input `A[x]` is read as `[x]` with choice 65
    // (64 + 1), thus with a Codex version and the home variable flag.
    const std::string_view text = fuzz::text_of(data + 1, size - 1);
    scanner_keeps_every_byte(text);
    composing_again_changes_nothing(text, inputs);
    voice_block_stands_once(text);
    hand_back_leaves_no_marker(text, inputs.machine);
    return 0;
}
