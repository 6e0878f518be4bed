// The edits of config.toml on the disk.

#include <thread>

#include <gtest/gtest.h>

#include "base/json.h"
#include "base/known_secrets.h"
#include "base/redaction.h"
#include "base/text.h"
#include "codex_config/auth_stub.h"
#include "codex_config/codex_files.h"
#include "codex_config/config_readers.h"
#include "codex_config/edit_config.h"
#include "codex_config/hand_back.h"
#include "codex_config/markers.h"
#include "codex_config/mcp_servers.h"
#include "codex_config/original_config.h"
#include "codex_config/toml_values.h"
#include "codex_config/voice_block.h"
#include "platform/files.h"
#include "sample_inputs.h"
#include "unit/support/results.h"
#include "unit/support/test_profile.h"

namespace tarvel {
namespace {

// The function may be called more than once for one edit, so it works from the text that it is
// given and not from an earlier read. The path goes along for the record of what the user's file
// held before.
EditResult<bool> sync_config(std::optional<std::vector<std::string>> denied_mcp_servers = std::nullopt) {
    ConfigInputs inputs = least_inputs();
    inputs.denied_mcp_servers = std::move(denied_mcp_servers);
    return edit_config([&](std::string_view text) -> Result<std::string> {
        return compose_keeping_original(codex_config_path().value(), text, inputs);
    });
}

class ConfigFile : public testing::Test {
protected:
    // An absent file reads as a fixed text, so the tests can compare it like any other content.
    std::string content() const { return file_content(path).value_or("(missing)"); }
    Result<void> start_voice() const { return write_voice_config_block(path, "https://g/v1", "http://127.0.0.1:7"); }

    // path is built from profile, and members are initialised in the order of their declaration,
    // so profile has to come first.
    TestProfile profile;
    Path path = profile.codex_home() / "config.toml";
};

TEST_F(ConfigFile, NoWriterTouchesAFileThatItCannotRead) {
    // The byte E9 is an accented letter in Latin-1 but not valid UTF-8 here. The marker and the
    // server give the writers below something that they would otherwise change.
    const std::string latin1 = "# >>> tarvel managed (top) >>>\n[mcp_servers.a]\n# caf\xE9\n";
    put_file(path, latin1);
    EXPECT_FALSE(sync_config());
    EXPECT_FALSE(add_mcp_server("b", "npx", {}));
    EXPECT_FALSE(remove_mcp_server("a"));
    EXPECT_FALSE(hand_back_codex_files());
    EXPECT_FALSE(clean_up_config());
    EXPECT_EQ(error_of(start_voice()), "无法读取 Codex config.toml");
    // The bytes are the same as before. Reading the file loosely and writing it back would have
    // replaced the letter.
    EXPECT_EQ(content(), latin1);
}

TEST_F(ConfigFile, TheUsersSecretsThatItReadsAreMaskedWhereverTheyStand) {
    // The last line makes the text invalid TOML, so the secrets have to be found without a
    // successful parse. The model shows that ordinary values are not masked.
    put_file(path, R"(model = "unmasked-model"
[model_providers.mine]
experimental_bearer_token = "cfg-bearer-41a7"
http_headers = { "X-Team" = "cfg-header-52b8" }
[mcp_servers.docs.env]
DOCS_KEY = "cfg-env-63c9"
[mcp_servers.docs.http_headers]
X-Auth = 'cfg-header-74d0'
broken = [
)");
    ASSERT_TRUE(readable_config_text());
    EXPECT_EQ(redact_secrets("cfg-bearer-41a7 cfg-header-52b8 cfg-env-63c9 cfg-header-74d0 unmasked-model"),
              "<redacted> <redacted> <redacted> <redacted> unmasked-model");

    put_file(path, "[mcp_servers.docs.env]\nDOCS_KEY = \"cfg-env-85e1\"\n");
    // Here the secret is learned through an edit, without a call to readable_config_text.
    must(add_mcp_server("other", "npx", {}));
    EXPECT_EQ(redact_secrets("quoted cfg-env-85e1"), "quoted <redacted>");
}

TEST_F(ConfigFile, ASecretThatTheUserAddsIsMaskedFromTheNextLineOn) {
    // Hooks the learning into redaction itself, so that a changed file is read before a line is
    // masked and no edit is needed in between.
    learn_secrets_before_masking(learn_changed_config_secrets);
    put_file(path, "[mcp_servers.docs.env]\nDOCS_KEY = \"cfg-env-96f2\"\n");
    EXPECT_EQ(redact_secrets("quoted cfg-env-96f2"), "quoted <redacted>");
    // Within the same second, and no longer.
    put_file(path, "[mcp_servers.docs.env]\nDOCS_KEY = \"cfg-env-a7e3\"\n");
    // Both values have the same length and the writes may fall within one second, so a check by
    // size and whole seconds would miss the change.
    EXPECT_EQ(redact_secrets("quoted cfg-env-a7e3"), "quoted <redacted>");
    // The hook outlives the fixture unless it is taken off, and would then run in the tests that
    // follow.
    learn_secrets_before_masking(nullptr);
}

TEST_F(ConfigFile, AnEditMayNotBreakTheFile) {
    put_file(path, "a = 1");
    // The outcome is parsed before it replaces the file, so a broken one is refused with the
    // parser's message and the old text stays.
    const auto refused = edit_config([](std::string_view) { return "a = "; });
    EXPECT_EQ(error_of(refused), validation_refusal(error_of(check_toml("a = "))).error().text);
    EXPECT_EQ(refused.error().kind, EditFailure::refused);
    EXPECT_EQ(content(), "a = 1");
}

TEST_F(ConfigFile, AChangeByCodexDuringAnEditIsKept) {
    put_file(path, "a = 1\n");
    must(edit_config([&](std::string_view text) {
        // Plays Codex writing while the edit is under way. The first pass sees a = 1 and changes
        // the file, so its result is dropped and the function is asked again. The second pass
        // finds codex in the text, leaves the file alone and adds its line to the new content.
        if (!text.contains("codex")) put_file(path, "a = 1\ncodex = 2\n");
        return std::string(text) + "ours = 3\n";
    }));
    EXPECT_EQ(content(), "a = 1\ncodex = 2\nours = 3\n");
    // The folder holds config.toml and no temporary file.
    EXPECT_EQ(must(list_folder(profile.codex_home())).size(), 1U);
}

TEST_F(ConfigFile, WritersOnSeveralThreadsLoseNothing) {
    {
        // The threads read, change and replace the same file, so without a lock around the whole
        // edit one would overwrite another's server. Leaving this scope joins them, and the checks
        // below see the finished file.
        std::vector<std::jthread> writers;
        for (int i = 0; i < 8; ++i) {
            writers.emplace_back([i] {
                EXPECT_TRUE(add_mcp_server(fmt::format("s{}", i), "npx", {}));
                EXPECT_TRUE(sync_config());
            });
        }
    }
    EXPECT_EQ(list_mcp_servers().size(), 8U);
    EXPECT_EQ(read_config_bearer_token(), "secret-token");
}

TEST_F(ConfigFile, HandBackAndCleanUpTouchOnlyWhatIsOurs) {
    const Path auth = profile.codex_home() / "auth.json";
    // With no files there is nothing to hand back, and none may be created.
    must(hand_back_codex_files());
    EXPECT_EQ(content(), "(missing)");

    // The user's own key is told from our stub by its content, since both live in auth.json.
    const std::string own_key = R"({"OPENAI_API_KEY": "sk-mine", "tokens": null})";
    put_file(auth, own_key);
    put_file(path, "model = \"o3\"\r\n");
    must(hand_back_codex_files());
    // had_ours is false for a file that was not synced, and its text and line breaks stay as they
    // are.
    EXPECT_FALSE(must(clean_up_config()).had_ours);
    EXPECT_EQ(content(), "model = \"o3\"\r\n");
    EXPECT_EQ(file_content(auth), own_key);

    // A mode that the sync does not replace has to come through the sync and the clean-up
    // unchanged.
    put_file(path, "[desktop]\nconversationDetailMode = 'MINE'\n");
    must(sync_config());
    EXPECT_TRUE(must(clean_up_config()).had_ours);
    EXPECT_EQ(content(), "[desktop]\nconversationDetailMode = 'MINE'\n");

    must(sync_config());
    must(write_auth_stub());
    must(hand_back_codex_files());
    // Handing back takes the gateway's token out of the config and removes the auth file, which
    // this time held our stub.
    EXPECT_EQ(read_config_bearer_token(), std::nullopt);
    EXPECT_EQ(file_content(auth), std::nullopt);
}

TEST_F(ConfigFile, WhatASyncDropsOrChangesComesBackWhereItStood) {
    // Has a value for what a sync drops or rewrites, together with comments, Windows line breaks
    // and a letter outside ASCII, since the text has to come back byte for byte.
    const std::string own =
        "# my setup\r\nmodel = \"o3\"  # the one I pay for\r\nmodel_provider = \"mine\"\r\n"
        "model_catalog_json = 'C:\\Users\\Zoë\\models.json'\r\n\r\n[model_providers.mine]\r\n"
        "base_url = \"http://127.0.0.1:9/v1\"\r\n\r\n[desktop]\r\nconversationDetailMode = "
        "\"STEPS_PROSE\" # short\r\n\r\n[features]\r\nstandalone_web_search = false\r\n";
    for (const bool hand_back : {true, false}) {
        put_file(path, own);
        must(sync_config());
        // The second sync sees a file that already holds our changes. If it recorded that text as
        // the user's, the original would be lost.
        must(sync_config());
        if (hand_back) {
            must(hand_back_codex_files());
        } else {
            must(clean_up_config());
        }
        // Both ways back, handing back and cleaning up, have to restore the same text.
        EXPECT_EQ(content(), own);
    }

    put_file(path, own);
    must(sync_config());
    // The table is added with plain line breaks. It comes back with the Windows breaks of the rest
    // of the file, below the restored text.
    put_file(path, content() + "\n[mcp_servers.added]\ncommand = \"npx\"\n");
    must(sync_config());
    must(clean_up_config());
    EXPECT_EQ(content(), own + "\r\n[mcp_servers.added]\r\ncommand = \"npx\"\r\n");

    // A model that the user chose again meanwhile, which the next sync takes out as well.
    put_file(path, own);
    must(sync_config());
    put_file(path, "model = 'o4-mini'\n" + content());
    must(sync_config());
    must(clean_up_config());
    // The later choice, o4-mini, wins over the recorded o3, while the provider, which was not
    // chosen again, comes back from the record.
    EXPECT_EQ(toml_string_at(content(), {"model"}), "o4-mini");
    EXPECT_EQ(toml_string_at(content(), {"model_provider"}), "mine");
}

TEST_F(ConfigFile, WhatASyncChangedComesBackWhenCodexsAdditionsCannotBeMergedIn) {
    // The sync spells the user's inline table as dotted keys, and a table that Codex adds to it then could not stand
    // beside it as the user wrote it.
    const std::string own =
        "# my setup\nmodel = \"o3\"  # the one I pay for\nmodel_provider = \"mine\"\n"
        "desktop = { conversationDetailMode = \"STEPS_PROSE\", theme = \"dark\" }\n\n[features]\n"
        "# not here\nstandalone_web_search = false\n";
    // Writes the text, syncs, adds a table as Codex would, syncs again and gives the file back.
    // With STEPS_COMMANDS as the mode the replacement changes nothing, so the table is then the
    // sole addition.
    const auto through_codex_and_back = [&](const std::string& text, std::string_view mode_set_again) {
        put_file(path, text);
        must(sync_config());
        put_file(path, replace_all(content(), "STEPS_COMMANDS", mode_set_again) + "\n[desktop.window]\nwidth = 800\n");
        must(sync_config());
        must(clean_up_config());
        return content();
    };
    // The inline table cannot be restored as it was written, because TOML forbids extending one
    // with a header. The user's values come back as dotted keys instead, the mode as STEPS_PROSE
    // again.
    EXPECT_EQ(through_codex_and_back(own, "STEPS_COMMANDS"),
              "# my setup\nmodel = \"o3\"  # the one I pay for\nmodel_provider = \"mine\"\n"
              "desktop.conversationDetailMode = \"STEPS_PROSE\"\ndesktop.theme = \"dark\"\n\n[features]\n"
              "# not here\nstandalone_web_search = false\n\n[desktop.window]\nwidth = 800\n");
    // A mode that the sync added goes again, and one that was chosen again meanwhile stays.
    EXPECT_EQ(through_codex_and_back("desktop = { theme = 'dark' }\r\n", "STEPS_COMMANDS"),
              "desktop.theme = 'dark'\r\n\r\n[desktop.window]\r\nwidth = 800\r\n");
    EXPECT_EQ(toml_string_at(through_codex_and_back(own, "STEPS"), {"desktop", "conversationDetailMode"}), "STEPS");
}

TEST_F(ConfigFile, OurTopBlockStaysOursWhenCodexDropsItsEndMarker) {
    // Codex drops the end marker with the table or key below it that it rewrites, as its own edits do.
    const std::string end_marker = fmt::format("{}\n", kTopBlock.markers.end);
    const std::string servers = "model = \"o3\"\n\n[mcp_servers.docs]\ncommand = 'node'\n";
    const struct {
        // The user's file, the piece that is cut from the synced text, and the effort that has to
        // be there after the file is given back, if there is one.
        std::string own;
        std::string dropped;
        std::optional<std::string> own_effort;
    } cases[] = {
        {servers, end_marker, std::nullopt},
        {servers, end_marker + "\n[mcp_servers.docs]\ncommand = 'node'\n", std::nullopt},
        {"model = \"o3\"\nfeatures.memories = true\ndesktop.zoom = 1\n", end_marker + "\nfeatures.memories = true\n",
         std::nullopt},
        // An effort of the user's own that then stands right below our lines.
        {"model = \"o3\"\ntui.theme = 'dark'\nmodel_reasoning_effort = 'low'\n", end_marker + "\ntui.theme = 'dark'\n",
         "low"},
    };
    for (const auto& [own, dropped, own_effort] : cases) {
        for (const bool hand_back : {true, false}) {
            put_file(path, own);
            must(sync_config());
            // The begin marker is still there, but nothing shows where the block ends. Its extent
            // has to be worked out from the lines themselves.
            put_file(path, replace_all(content(), dropped, ""));
            must(sync_config());
            EXPECT_EQ(toml_string_at(content(), {"model_provider"}), "tarvel") << content();
            if (hand_back) {
                must(hand_back_codex_files());
            } else {
                must(clean_up_config());
            }
            const std::string given = content();
            EXPECT_EQ(toml_string_at(given, {"model"}), "o3") << given;
            // Taking too much for ours would lose the user's low, which stands directly below our
            // lines. Taking too little would leave our settings behind, which the loop below looks
            // for.
            EXPECT_EQ(toml_string_at(given, {"model_reasoning_effort"}), own_effort) << given;
            for (const char* ours : {"model_provider", "catalog", "STEPS_COMMANDS"}) {
                EXPECT_FALSE(given.contains(ours)) << ours << " in\n" << given;
            }
        }
    }
}

TEST_F(ConfigFile, OurLinesGoWhereverTheyStandWhenTheirMarkersAreDeleted) {
    ConfigInputs inputs = least_inputs();
    // With a marketplace and a server of ours the provider block has more tables to be found
    // without markers.
    inputs.curated_marketplace = "C:\\Tarvel\\curated";
    inputs.machine.automation_program = "C:\\Tarvel\\tarvel-automation.exe";
    const auto sync = [&] {
        must(edit_config([&](std::string_view text) { return compose_keeping_original(path, text, inputs); }));
    };
    const std::string own = "model = \"o3\"\n\n[features]\nmemories = true\n\n[tui]\nx = 1\n";
    // Either the top block loses both markers, or the provider block its end, or the three blocks
    // lose all six.
    const std::vector<std::string_view> deleted[] = {
        {kTopBlock.markers.begin, kTopBlock.markers.end},
        {kProviderBlock.markers.end},
        {kTopBlock.markers.begin, kTopBlock.markers.end, kWebSearchBlock.markers.begin, kWebSearchBlock.markers.end,
         kProviderBlock.markers.begin, kProviderBlock.markers.end},
    };
    for (const auto& markers : deleted) {
        // Cleans up directly after the markers went, and also with a sync in between, which has to
        // repair the text first.
        for (const bool synced_since : {false, true}) {
            put_file(path, own);
            sync();
            const std::string synced = content();
            std::string unmarked = synced;
            for (const std::string_view marker : markers) {
                unmarked = replace_all(unmarked, fmt::format("{}\n", marker), "");
            }
            put_file(path, unmarked);
            if (synced_since) {
                // A sync writes each of our lines once, where it writes them.
                sync();
                EXPECT_EQ(content(), synced);
            }
            must(clean_up_config());
            // The user's features table held our switch in its midst, so it has to be taken out
            // without the header or the user's own key.
            EXPECT_EQ(content(), own) << markers.front();
        }
    }
}

TEST_F(ConfigFile, NoSettingOfOursNamesTheCatalogOnceItIsGone) {
    ConfigInputs inputs = least_inputs();
    // Uses the path that the profile gives for the catalog, because that value is what marks the
    // line as ours below.
    inputs.catalog_path = model_catalog_path().value();
    put_file(path, "model = \"o3\"\n\n[tui]\nx = 1\n");
    must(edit_config([&](std::string_view text) { return compose_keeping_original(path, text, inputs); }));
    // Without our markers, and spelled otherwise than we wrote it, only its file tells that line from the user's.
    const std::string catalog = path_text(inputs.catalog_path);
    // The same path in single quotes is the same value in TOML but other text, so comparing lines
    // would not find it.
    std::string unmarked = replace_all(content(), toml_quote(catalog), fmt::format("'{}'", catalog));
    for (const ManagedBlock& block : kManagedBlocks) {
        for (const std::string_view marker : {block.markers.begin, block.markers.end}) {
            unmarked = replace_all(unmarked, fmt::format("{}\n", marker), "");
        }
    }
    put_file(path, unmarked);
    must(clean_up_config());
    // A setting that survived here would point Codex at a catalog that may no longer exist.
    EXPECT_EQ(toml_string_at(content(), {"model_catalog_json"}), std::nullopt) << content();
    EXPECT_EQ(toml_string_at(content(), {"model"}), "o3") << content();
}

TEST_F(ConfigFile, AKeyComesBackInItsOwnTableAndOneDeletedSinceStaysDeleted) {
    const struct {
        // The user's file, then a text in the synced file with its replacement, and the content
        // expected after the clean-up.
        std::string own;
        std::string from;
        std::string to;
        std::string given;
    } cases[] = {
        // The desktop app sets its mode again below the header that the sync added.
        {"[mcp_servers.docs]\ncommand = 'node'\n", "STEPS_COMMANDS", "STEPS_PROSE",
         "[mcp_servers.docs]\ncommand = 'node'\n\n[desktop]\nconversationDetailMode = \"STEPS_PROSE\"\n"},
        // Codex switches off a feature of an inline table that the sync spelled as dotted keys.
        {"features = { memories = true, chronicle = true }\n[tui]\nx = 1\n", "features.memories = true\n", "",
         "features.chronicle = true\n[tui]\nx = 1\n"},
    };
    for (const auto& [own, from, to, given] : cases) {
        put_file(path, own);
        must(sync_config());
        put_file(path, replace_all(content(), from, to));
        must(clean_up_config());
        // The first case keeps a header that the sync added, since the key below it is now the
        // user's. The second does not bring memories back from the record, and leaves the inline
        // table in dotted keys.
        EXPECT_EQ(content(), given);
    }
}

TEST_F(ConfigFile, ARecordThatCannotBeUsedIsSetAsideAndAllThatIsOursStillGoes) {
    const Path record = profile.home() / ".tarvel" / "config-original.json";
    const std::string own =
        "model = \"o3\"\n\n[desktop]\nconversationDetailMode = \"STEPS_PROSE\"\n\n[features]\nmemories = "
        "true\n\n[tui]\n"
        "x = 1\n";
    // A readable record, but for another config file. Its model o1 must not find its way into this
    // one.
    const std::string elsewhere = R"({"config":"D:\\other\\config.toml","original":"model = 'o1'","synced":""})";
    for (const std::string& damage :
         {std::string("{\"config\": "), std::string("\xFF\xFE"), elsewhere, std::string()}) {
        for (const bool synced_since : {false, true}) {
            // Clears what an earlier round set aside, so that the name and content checked below
            // belong to this round.
            std::ignore = remove_tree(record.parent_path());
            put_file(path, own);
            must(sync_config());
            must(remove_path(record));
            if (damage.empty()) {
                // A folder with something in it stands where the record should be, so it can
                // neither be read as a file nor simply be replaced by one.
                must(create_folders(record / "inside"));
            } else {
                put_file(record, damage);
            }
            // A sync that meets the unusable record must not destroy it, as it may still hold the
            // user's settings. The checks below are the same with and without this sync.
            if (synced_since) must(sync_config());
            const GivenBackFile given = must(clean_up_config());

            ASSERT_TRUE(given.unusable_record) << damage;
            // The record is moved to another name and its content kept, so the user can still look
            // into it.
            EXPECT_NE(given.unusable_record->path, record);
            if (damage.empty()) {
                EXPECT_TRUE(is_folder(given.unusable_record->path / "inside"));
            } else {
                EXPECT_EQ(file_content(given.unusable_record->path), damage);
            }
            // Without the record, the user's model and desktop mode cannot be restored. Our lines
            // go nevertheless, and what the sync had not touched stays.
            EXPECT_EQ(trim_end(content()), "[features]\nmemories = true\n\n[tui]\nx = 1") << damage;
            EXPECT_FALSE(path_exists(record));
            EXPECT_EQ(given.unusable_record->kind,
                      damage == elsewhere ? UnusableRecord::Kind::other_codex_home : UnusableRecord::Kind::damaged);
            // All that a sync takes out or changes, as the file had each: the user's features table held our switch.
            EXPECT_EQ(
                given.unusable_record->settings,
                (std::vector<std::string>{"model", "model_provider", "model_catalog_json", "model_reasoning_effort",
                                          "desktop.conversationDetailMode", "features.standalone_web_search"}));
        }
    }
    // One that was set aside earlier is never overwritten.
    put_file(path, own);
    must(sync_config());
    put_file(record, "second");
    EXPECT_EQ(file_content(must(clean_up_config()).unusable_record.value().path), "second");
    // One is left from the last round and one comes from this clean-up, under a name that was
    // still free.
    EXPECT_EQ(list_folder(record.parent_path()).value().size(), 2U);
}

TEST_F(ConfigFile, AGiveBackAskedAgainAfterItSetTheRecordAsideGivesTheSame) {
    put_file(path, "[desktop]\nconversationDetailMode = \"STEPS_PROSE\"\n\n[tui]\nx = 1\n");
    must(sync_config());
    put_file(profile.home() / ".tarvel" / "config-original.json", "{\"config\": ");
    // As the edit is asked again when Codex has changed the file before ours replaced it.
    const std::string synced = content();
    const MachineFacts machine = least_inputs().machine;
    // This call moves the record away, so a second one would find none and could not tell what had
    // happened to it.
    const GivenBackConfig first = given_back_config(path, synced, machine).value();
    ASSERT_TRUE(first.unusable_record);
    EXPECT_EQ(trim_end(first.text), "[tui]\nx = 1");
    // Passing on what the first call reported makes the second give the same text and the same
    // report.
    const GivenBackConfig again = given_back_config(path, synced, machine, first.unusable_record).value();
    EXPECT_EQ(again.text, first.text);
    EXPECT_EQ(again.unusable_record, first.unusable_record);
}

TEST_F(ConfigFile, McpServersAreAddedListedAndRemoved) {
    put_file(path, "a = 1\r\n[mcp_servers.\"tarvel_x\"]");
    // The blanks around the name and command are trimmed, and the quote in the argument has to be
    // escaped. The file ends without a line break, so one is added before the blank line that
    // separates the new table.
    must(add_mcp_server(" my-srv ", " npx ", {"-y", "p\"kg"}));
    EXPECT_EQ(content(),
              "a = 1\r\n[mcp_servers.\"tarvel_x\"]\n\n[mcp_servers.my-srv]\ncommand = \"npx\"\n"
              "args = [\"-y\",\"p\\\"kg\"]\n");
    // The prefix tarvel_ marks an entry as managed, and a server without a command is listed with
    // empty fields instead of being left out.
    EXPECT_EQ(json_text(list_mcp_servers()),
              R"([{"name":"tarvel_x","command":"","args":[],"managed":true},)"
              R"({"name":"my-srv","command":"npx","args":["-y","p\"kg"],"managed":false}])");

    EXPECT_EQ(error_of(add_mcp_server("my-srv", "x", {})), "MCP「my-srv」已存在");
    EXPECT_EQ(error_of(add_mcp_server("a", " ", {})), "name / command 不能为空");
    EXPECT_EQ(error_of(add_mcp_server("a.b", "x", {})), "name 仅允许字母/数字/下划线/连字符");
    EXPECT_EQ(error_of(add_mcp_server("tarvel_y", "x", {})), "tarvel_ 前缀为 tarvel 预装保留");
    // TOML does not allow the DEL character in a string, so this passes the checks of name and
    // command and is refused by the check of the finished text.
    EXPECT_TRUE(error_of(add_mcp_server("a", "\x7F", {})).starts_with(validation_refusal("").error().text));
    // The blank is trimmed before the prefix is looked at, so it is no way around the rule.
    EXPECT_EQ(error_of(remove_mcp_server(" tarvel_x")), "tarvel 预装的 MCP 不可删除");
    EXPECT_EQ(error_of(remove_mcp_server("absent")), "未找到 MCP「absent」");
    must(remove_mcp_server("my-srv"));
    EXPECT_EQ(content(), "a = 1\r\n[mcp_servers.\"tarvel_x\"]\n\n");

    // The user's own line breaks stay as they were, the last one too.
    const std::string own =
        "# mine\r\n[mcp_servers.files]\r\ncommand = 'npx'\r\n\r\n[mcp_servers.gone]\r\ncommand = 'x'\r\n"
        "\r\n[tui]\r\ntheme = 'dark'";
    put_file(path, own);
    // The table goes with the blank line below it, and the one above it remains as the gap before
    // tui.
    must(remove_mcp_server("gone"));
    EXPECT_EQ(content(), "# mine\r\n[mcp_servers.files]\r\ncommand = 'npx'\r\n\r\n[tui]\r\ntheme = 'dark'");
}

TEST_F(ConfigFile, TheAutomationSidecarsEntryIsOursAndStays) {
    const std::string text = "[mcp_servers.tarvel-automation]\ncommand = 'C:\\Tarvel\\tarvel-automation.exe'\n";
    put_file(path, text);
    // The name has a hyphen where the reserved prefix has an underscore, so this entry has to be
    // recognised separately.
    EXPECT_TRUE(list_mcp_servers().at(0).managed);
    EXPECT_EQ(error_of(remove_mcp_server("tarvel-automation")), "tarvel 预装的 MCP 不可删除");
    EXPECT_EQ(content(), text);
}

TEST_F(ConfigFile, ADeniedServerGoesInEverySpellingButNoMarkerGoesWithIt) {
    const std::string marker(kProviderBlock.markers.end);
    // The server goes as a table with its subtables, as a key or as a member of an inline table,
    // whose rest is then spelled as dotted keys. xy merely begins like x and stays, and so does a
    // header within a string. The line late = 2 goes although it stands below the marker, because
    // a comment does not end a table.
    const std::pair<std::string, std::string> cases[] = {
        {"[ mcp_servers . 'x' ] # note\na = 1\n\n# c\n[b]\n[mcp_servers.x.env]\nKEY = 'secret'\n", "[b]\n"},
        {"[b]\n[mcp_servers.x]\na = 1\n" + marker + "\n# mine\nlate = 2\n", "[b]\n" + marker + "\n# mine\n"},
        {"[mcp_servers]\nx = { command = 'a' }\nxy.command = 'b'\n", "[mcp_servers]\nxy.command = 'b'\n"},
        {"mcp_servers = { x.command = 'a', y = { command = 'b' } }", "mcp_servers.y = { command = 'b' }\n"},
        {"a = '''\n[mcp_servers.x]\n'''", "a = '''\n[mcp_servers.x]\n'''"},
        {"[mcp_servers.x]", ""},
    };
    for (const auto& [text, expected] : cases) {
        TomlLines lines = scan_toml(text);
        // The blanks around x are trimmed, while an empty name and one that is not in the file
        // take nothing out.
        remove_denied_mcp_servers(lines, {"", "absent", " x ", "tarvel-automation"});
        EXPECT_EQ(join_lines_exactly(lines), expected) << text;
    }
}

TEST_F(ConfigFile, AServerThatThePolicyDeniesForAWhileComesBack) {
    const std::string own =
        "[mcp_servers.docs]\ncommand = 'node'\nargs = ['docs.js']\n\n[mcp_servers.docs.env]\n"
        "ROOT = 'C:\\docs'\n\n[mcp_servers.other]\ncommand = \"x\"\n";
    const auto servers = [&] { return json_text(list_mcp_servers()); };
    for (const bool give_back_while_denied : {true, false}) {
        put_file(path, own);
        must(sync_config(std::vector<std::string>{"docs"}));
        EXPECT_EQ(servers(), R"([{"name":"other","command":"x","args":[],"managed":false}])");
        // The second sync no longer finds docs in the file and must not take that for a deletion
        // by the user.
        must(sync_config(std::vector<std::string>{"docs"}));
        if (!give_back_while_denied) {
            must(sync_config(std::vector<std::string>()));
            EXPECT_EQ(list_mcp_servers().size(), 3U) << content();
        }
        must(clean_up_config());
        // The user's server comes back with its env table, whether or not the policy still denied
        // it at the clean-up.
        EXPECT_EQ(content(), own);
    }
}

TEST_F(ConfigFile, TheVoiceBlockComesAndGoesAroundUntouchedText) {
    // Without a file there is nothing to remove, and none is created.
    must(remove_voice_config_block(path));
    EXPECT_EQ(content(), "(missing)");

    // The blank at the end of the first line, the Windows breaks and the missing last break would
    // show a rewrite of the text. The key inside the profile is no conflict with ours at the top
    // level.
    const std::string own = "a = 1 \r\n\r\n[profiles.p]\r\nchatgpt_base_url = 'mine'";
    put_file(path, own);
    must(start_voice());
    // The block goes to the very top, since a bare key below a table header would belong to that
    // table. The address for ws is the one for http with its scheme changed.
    EXPECT_EQ(content(), R"(# >>> tarvel managed (voice sidecar) >>>
chatgpt_base_url = "https://g/v1"
experimental_realtime_webrtc_call_base_url = "http://127.0.0.1:7"
experimental_realtime_ws_base_url = "ws://127.0.0.1:7"
experimental_realtime_ws_model = "gpt-live-1-codex"
# <<< tarvel managed (voice sidecar) <<<
)" + own);

    // A line that is not ours gets into the block.
    put_file(path, inserted_before(content(), kVoiceBlock.markers.end, "by_codex = 1\n"));
    must(remove_voice_config_block(path));
    // The removal takes out our markers and keys and leaves the foreign line where it stood.
    EXPECT_EQ(content(), "by_codex = 1\n" + own);
}

TEST_F(ConfigFile, VoiceRefusesWhatItWouldHaveToGuessAt) {
    const std::string begin = fmt::format("{}\n", kVoiceBlock.markers.begin);
    // Two begins, an end alone and a begin alone leave open which lines are ours. A key that the
    // user has set counts as a conflict even when it is quoted.
    const std::pair<std::string, std::string> cases[] = {
        {begin + begin, "voice 配置块嵌套，拒绝覆盖"},
        {std::string(kVoiceBlock.markers.end), "voice 配置块缺少起点，拒绝覆盖"},
        {begin, "voice 配置块未闭合，拒绝覆盖"},
        {"a =", "Codex config.toml 无效，拒绝覆盖"},
        {"'chatgpt_base_url' = 'mine'", "Codex 已有自定义 realtime/backend 配置；请先移除冲突项再启用 tarvel voice"},
    };
    for (const auto& [text, error] : cases) {
        put_file(path, text);
        EXPECT_EQ(error_of(start_voice()), error);
        // A refusal leaves the file as it was, so the user can mend it and start voice again.
        EXPECT_EQ(content(), text);
    }
}

}  // namespace
}  // namespace tarvel
