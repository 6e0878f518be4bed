/*
 * Checks on strings in memory how a config text is composed from the user's text and a set of
 * inputs, and how it is released again. The results are compared as exact text or read back
 * through the TOML readers. Several tests compose a result once more and expect the same text,
 * since a sync that changes its own output would make the file grow. Refusals have to name a place
 * in the user's text without quoting it.
 */
#include "codex_config/compose_config.h"

#include <gtest/gtest.h>

#include "base/text.h"
#include "codex_config/config_readers.h"
#include "codex_config/edit_config.h"
#include "codex_config/hand_back.h"
#include "codex_config/markers.h"
#include "codex_config/toml_values.h"
#include "codex_config/voice_block.h"
#include "sample_inputs.h"
#include "unit/support/results.h"

namespace tarvel {
namespace {

// The table that a sync adds when the user has none. No markers enclose it, so it counts as user
// text in the expectations below.
const std::string kDesktop = "[desktop]\nconversationDetailMode = \"STEPS_COMMANDS\"";

std::string composed(std::string_view text, const ConfigInputs& inputs = full_inputs()) {
    return must(compose_config(text, inputs));
}

/// What a sync leaves between the top block and the next one.
std::string user_text_after_sync(std::string_view text, ConfigInputs inputs) {
    // Whatever stands between the two blocks is returned, a web search block too. Trimming hides
    // blank lines at both ends, so these need a comparison of the whole text.
    const std::string result = composed(text, inputs);
    const std::size_t begin = result.find(kTopBlock.markers.end) + kTopBlock.markers.end.size();
    return std::string(trim(result.substr(begin, result.find(kProviderBlock.markers.begin) - begin)));
}

TEST(ComposeConfig, WritesEveryBlockIntoAnEmptyFile) {
    ConfigInputs inputs = full_inputs();
    // The effort is keyed by gpt-5-5 while the block names gpt-5.5, and it still has to reach the
    // block.
    inputs.default_reasoning_effort = {{"gpt-5-5", "medium"}};
    // A disabled plugin is written with enabled = false rather than left out.
    inputs.disabled_plugins = {"mail@local"};
    // The backslash has to come out escaped, both here as part of a quoted key and in the catalog
    // path.
    inputs.machine.trusted_folders = {"C:\\me"};
    EXPECT_EQ(composed("", inputs), R"(# >>> tarvel managed (top) >>>
model = "gpt-5.5"
model_provider = "tarvel"
model_catalog_json = "C:\\me\\catalog.json"
model_reasoning_effort = "medium"
# <<< tarvel managed (top) <<<

[desktop]
conversationDetailMode = "STEPS_COMMANDS"

# >>> tarvel managed (standalone web search) >>>
[features]
standalone_web_search = true
# <<< tarvel managed (standalone web search) <<<
# >>> tarvel managed (provider) >>>
[model_providers.tarvel]
request_max_retries = 6
stream_max_retries = 8
stream_idle_timeout_ms = 300000
name = "tarvel"
base_url = "https://gateway.example/v1"
wire_api = "responses"
experimental_bearer_token = "secret-token"
http_headers = { "x-openai-actor-authorization" = "tarvel" }

[marketplaces.local]
source = "me/.codex/.tmp/plugins"
source_type = "local"

[plugins."docs@local"]
enabled = true

[plugins."mail@local"]
enabled = false

[marketplaces.tarvel-curated]
source = "curated"
source_type = "local"

[mcp_servers.tarvel-automation]
command = "tarvel-automation.exe"
args = ["mcp"]
env_vars = ["CODEX_HOME"]

[projects."C:\\me"]
trust_level = "trusted"
# <<< tarvel managed (provider) <<<)");
    // The marked blocks go, while the unmarked desktop table stays with one line break on either
    // side.
    EXPECT_EQ(released_config(composed(""), full_inputs().machine), "\n" + kDesktop + "\n");
}

TEST(ComposeConfig, AdjustsTheUsersText) {
    ConfigInputs inputs = full_inputs();
    // Without a version no web search block is written, which would otherwise stand in the text
    // that is compared.
    inputs.codex_version.reset();
    const std::string desktop = "\n\n" + kDesktop;
    // Top-level keys that the sync sets itself go, but the same key in a profile stays. Of two
    // tables with one name the later is kept, and a comment between a dropped table and the next
    // header goes with the table. Old marker lines are taken out and the user's keys between them
    // stay. A desktop mode is rewritten in place, with its spacing and comment, unless its value
    // is one that the sync leaves alone, such as OTHER.
    const std::pair<std::string, std::string> cases[] = {
        {"model='o3'\nrequest_max_retries = 1\n[profiles.a]\nmodel = 'o3'\r\n", "[profiles.a]\nmodel = 'o3'" + desktop},
        {"[a]\nx = 1\n[b]\n[ a ]\ny = 2", "[b]\n[ a ]\ny = 2" + desktop},
        {"[model_providers.tarvel]\nname = 'x'\n\n# gone\n[b]", "[b]" + desktop},
        {"# >>> codex-shim managed >>>\na = 1\n[model_providers.codex_shim]\nb = 2\n# <<< codex-shim managed <<<\n# "
         "mine",
         "a = 1\n# mine" + desktop},
        {"# >>> tarvel direct-gateway v1\na = 1", "a = 1" + desktop},
        {"  # >>> tarvel managed (top) >>>\nmodel = 'x'\na = 1\n\n\n[b]", "a = 1\n\n\n[b]" + desktop},
        {"[marketplaces.tarvel-curated]\nref = 'x'\n[mcp_servers.'tarvel-automation']\nurl = 'x'", kDesktop},
        {"[ desktop ]\n conversationDetailMode  ='STEPS_PROSE'  # why",
         "[ desktop ]\n conversationDetailMode  = \"STEPS_COMMANDS\"  # why"},
        {"[desktop]\nconversationDetailMode = 'OTHER'", "[desktop]\nconversationDetailMode = 'OTHER'"},
        {"[desktop]\na = 1\n\n[b]", "[desktop]\na = 1\n\nconversationDetailMode = \"STEPS_COMMANDS\"\n[b]"},
        {"desktop.conversationDetailMode = 'STEPS_PROSE'", "desktop.conversationDetailMode = \"STEPS_COMMANDS\""},
        {"a = 1\n# last\r", "a = 1\n# last" + desktop},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(user_text_after_sync(text, inputs), expected) << text;
}

TEST(ComposeConfig, PutsTheWebSearchSwitchIntoTheUsersTable) {
    // In a user's own features table the switch stands with its markers inside that table, because
    // TOML does not allow a second header of the same name.
    const auto group =
        fmt::format("{}\nstandalone_web_search = true\n{}", kWebSearchBlock.markers.begin, kWebSearchBlock.markers.end);
    // The old value gives up its place to the marked group. Where there was none, as in the next
    // check, the group goes to the end of the table. Passing the desktop table in keeps the sync
    // from adding one.
    EXPECT_EQ(
        user_text_after_sync("[features] # note\nstandalone_web_search = false\na = true\n" + kDesktop, least_inputs()),
        "[features] # note\n" + group + "\na = true\n" + kDesktop);
    EXPECT_EQ(user_text_after_sync("[features]\na = true\n" + kDesktop, least_inputs()),
              "[features]\na = true\n" + group + "\n" + kDesktop);
}

TEST(ComposeConfig, TurnsWebSearchOnOnlyForAPlainRecentVersion) {
    ConfigInputs inputs = least_inputs();
    // 0.153.4 is recent enough and 0.153.3 is not. 0.154.0-alpha has higher numbers but a suffix,
    // and 1..2 has an empty part, so neither counts as plain.
    for (const auto& [version, on] : {std::pair{" v0.153.4 ", true},
                                      {"26.+1", true},
                                      {"0.153.3", false},
                                      {"0.154.0-alpha", false},
                                      {"1..2", false},
                                      {"", false}}) {
        inputs.codex_version = version;
        EXPECT_EQ(composed("", inputs).contains("standalone_web_search"), on) << version;
    }
}

TEST(ComposeConfig, KeepsTheChosenModelAndPluginStates) {
    const auto model_after = [](std::string_view text) { return toml_string_at(composed(text), {"model"}); };
    // The user's choice survives in the dotted spelling, and a model that is no longer offered
    // gives way to the default.
    EXPECT_EQ(model_after("model = 'gpt-5-codex'"), "gpt-5.codex");
    EXPECT_EQ(model_after("model = 'withdrawn'"), "gpt-5.5");

    // The plugin is switched off inside our own block, and the next sync has to take that over
    // instead of writing its default again.
    const std::string off =
        replace_all(composed(""), "docs@local\"]\nenabled = true", "docs@local\"]\nenabled = false");
    EXPECT_EQ(composed(off), off);
    ConfigInputs inputs = full_inputs();
    inputs.disabled_plugins = {"docs@local", "mail@local"};
    // The user's own table says true for docs@local and outweighs the disabled list, which still
    // decides about mail@local.
    EXPECT_EQ(read_config_plugin_states(composed("[plugins.'docs@local']\nenabled = true", inputs)),
              (std::map<std::string, bool>{{"docs@local", true}, {"mail@local", false}}));
}

TEST(ComposeConfig, ChoosesTheReasoningEffort) {
    ConfigInputs inputs = least_inputs();
    // The model is spelled with hyphens here and with a dot in the two maps below, and has to be
    // found in both.
    inputs.default_model = "gpt-5-6-sol";
    inputs.supported_reasoning_levels = {{"gpt-5.6-sol", {"low", "medium"}}};
    inputs.default_reasoning_effort = {{"gpt-5.6-sol", "medium"}};
    const auto effort_after = [&](const std::string& text) {
        return toml_string_at(composed(text, inputs), {"model_reasoning_effort"});
    };
    const std::string profile = "\n[profiles.a]\nmodel_reasoning_effort = 'low'";
    // Stands for an effort that was changed inside our block after a sync.
    const std::string chosen = replace_all(composed("", inputs), "\"medium\"", "\"max\"");
    EXPECT_EQ(effort_after(""), "medium");
    // The user's effort is kept although it is not among the supported levels.
    EXPECT_EQ(effort_after("model_reasoning_effort = 'minimal'"), "minimal");
    // A profile with an effort of its own keeps the default from being written at the top, but not
    // one that was chosen there, as the next line shows.
    EXPECT_EQ(effort_after(profile), std::nullopt);
    EXPECT_EQ(effort_after(chosen + profile), "max");
    inputs.default_reasoning_effort = {{"gpt-5.6-sol", "max"}};
    // A default of max is not written as it is and becomes high.
    EXPECT_EQ(effort_after(""), "high");
    inputs.policy_effort = "xhigh";
    // A policy's effort outweighs the user's key, quoted or not, and the line in the profile is
    // taken out too.
    EXPECT_EQ(effort_after("'model_reasoning_effort' = 'low'" + profile), "xhigh");
    EXPECT_FALSE(composed(profile, inputs).contains("'low'"));
}

TEST(ComposeConfig, ACraftedNameAddsNothing) {
    ConfigInputs inputs = least_inputs();
    // Pasted unquoted into a header, the bracket and line breaks in this name would close it and
    // open a table of their own.
    const std::string name = "m]\n[mcp_servers.evil]\ncommand = \"calc\"\n[x";
    inputs.local_marketplace = LocalMarketplace{name, "root", {"\"]\n[mcp_servers.evil2]\n[\""}};
    const std::string text = composed("", inputs);
    // The whole name reads back as a single key, so it was escaped and not cut.
    EXPECT_EQ(toml_string_at(text, {"marketplaces", name, "source"}), "root");
    EXPECT_FALSE(text.contains("\n[mcp_servers"));
    EXPECT_EQ(composed(text, inputs), text);
}

TEST(ComposeConfig, AdditionsToOurTablesStayThereAndBecomeCommentsWithoutThem) {
    std::string text = inserted_before(composed(""), "wire_api", "query_params = { a = 'b' }\n");
    // The first line still belongs to the automation table above it, and the header after it opens
    // a child of that table.
    text = inserted_before(text, "\n[projects", "enabled = false\n[mcp_servers.tarvel-automation.env]\nA = '1'\n");
    text = composed(text);
    EXPECT_EQ(toml_string_at(text, {"model_providers", "tarvel", "query_params", "a"}), "b");
    EXPECT_EQ(toml_string_at(text, {"mcp_servers", "tarvel-automation", "env", "A"}), "1");
    EXPECT_EQ(toml_flags_in(text, "mcp_servers", "enabled").at("tarvel-automation"), false);
    EXPECT_EQ(composed(text), text);
    // Left bare, a key would fall to whichever table stands above it, and the env table would
    // define a server without a command. As comments they change nothing and the user can still
    // find them.
    EXPECT_EQ(released_config(text, full_inputs().machine),
              "\n" + kDesktop + "\n\n# [mcp_servers.tarvel-automation.env]\n# A = '1'\n\n" +
                  "# enabled = false\n\n# query_params = { a = 'b' }");
}

TEST(ComposeConfig, KnowsOurServerAfterCodexHasMovedItOutOfTheBlock) {
    const std::string table = "[mcp_servers.tarvel-automation]\ncommand = 'tarvel-automation.exe'\ncwd = 'mine'\n";
    const std::string moved = inserted_before(composed("", least_inputs()), "[desktop]", table);
    // The copy outside the block is recognised by its name and command, and the user's cwd is
    // carried over.
    EXPECT_EQ(toml_string_at(composed(moved), {"mcp_servers", "tarvel-automation", "cwd"}), "mine");
    EXPECT_FALSE(released_config(moved, full_inputs().machine).value().contains("tarvel"));
}

TEST(ComposeConfig, NeitherTheVoiceBlockNorTheChannelCommentMakesTheFileGrow) {
    ConfigInputs inputs = full_inputs();
    inputs.channel_comment = "# tarvel channel id=new";
    // The old comment is indented and has another id, and is still replaced instead of joined by a
    // second one.
    const std::string text = composed("  # tarvel channel id=old\na = 1", inputs);
    EXPECT_TRUE(text.ends_with("(provider) <<<\n# tarvel channel id=new\n"));
    EXPECT_FALSE(text.contains("id=old"));
    const std::string with_voice = must(compose_voice_config(text, "https://g/v1", "http://127.0.0.1:1"));
    EXPECT_EQ(composed(with_voice, inputs), with_voice);
    // Releasing takes out the voice block and the channel comment along with the managed blocks.
    EXPECT_EQ(released_config(with_voice, inputs.machine), "\na = 1\n\n" + kDesktop + "\n");
}

TEST(ComposeConfig, RefusesBrokenTextWithoutQuotingIt) {
    // The third text is broken inside a table that a sync would replace, and it is refused all the
    // same. The message carries a line number and none of the text, as the file may hold keys.
    for (const char* text :
         {"key = \"hunter2-hunter2", "model = [\na = 1\n[b]", "[model_providers.tarvel]\n[broken\na = 1",
          "a = 1\na = 2", "[", "[[", "[]", "[ # ]", "[a.]", "[[]]", "a = {,}", "= 1"}) {
        const auto refused = compose_config(text, full_inputs());
        const std::string error = error_of(refused);
        EXPECT_TRUE(!refused && refused.error().kind == EditFailure::refused && error.contains("(line "))
            << text << ": " << error;
        EXPECT_FALSE(error.contains("hunter2")) << error;
    }
}

TEST(ComposeConfig, PlacesARefusalOnTheUsersOwnLine) {
    const std::string synced =
        composed("# mine\r\napproval_policy = \"never\"\r\n\r\n[profiles.fast]\r\nmodel = \"small\"");
    // The added break ends the last synced line, so with N breaks in synced the header is on line
    // N + 2 and args on N + 3. Column 11 is the second comma of args = [1,,2].
    const std::string below_sync = fmt::format("line {}, column 11", std::ranges::count(synced, '\n') + 3);
    const struct {
        const char* situation;
        std::string text;
        const char* place;
    } cases[] = {
        {"below the blocks of an earlier sync", synced + "\n[mcp_servers.mine]\nargs = [1,,2]", below_sync.c_str()},
        {"in a value that runs over lines", "a = 1\nlist = [\n  1,\n  2 3,\n]\n", "line 4, column 5"},
        {"after blank lines and blanks", "\n\n   key = \"value\" oops\n", "line 3, column 18"},
        {"in a string that never ends", "a = 1\nnote = \"\"\"never closed\n\nb = 2\n", "line 4, column 7"},
    };
    for (const auto& [situation, text, place] : cases) {
        const auto refused = compose_config(text, full_inputs());
        const std::string error = error_of(refused);
        EXPECT_TRUE(!refused && refused.error().kind == EditFailure::refused &&
                    error.ends_with(fmt::format("({})", place)))
            << situation << ": " << error;
        // Where the parser stops in the user's own file.
        EXPECT_EQ(error, validation_refusal(toml_error_text(*toml_error(text))).error().text) << situation;
    }
}

}  // namespace
}  // namespace tarvel
