// Whatever the user and Codex have put into config.toml means the same after we have been through it.

#include <map>
#include <random>
#include <set>
#include <sstream>

#include <gtest/gtest.h>
#include <toml++/toml.h>

#include "base/text.h"
#include "codex_config/hand_back.h"
#include "codex_config/markers.h"
#include "codex_config/original_config.h"
#include "codex_config/toml_values.h"
#include "sample_inputs.h"
#include "unit/support/results.h"
#include "unit/support/test_profile.h"

namespace tarvel {
namespace {

/// Every value of a document, by its dotted key.
using Meaning = std::map<std::string, std::string>;

void collect(const toml::table& table, const KeyPath& path, Meaning& meaning) {
    for (const auto& [name, node] : table) {
        KeyPath inner = path;
        inner.emplace_back(name.str());
        if (node.is_table()) {
            collect(*node.as_table(), inner, meaning);
        } else {
            meaning[toml_key(inner)] = (std::ostringstream() << toml::node_view(node)).str();
        }
    }
}

Meaning meaning_of(std::string_view text) {
    Meaning meaning;
    collect(toml::parse(text), {}, meaning);
    return meaning;
}

/// Each key that `actual` lacks, holds with another value, or holds besides those of `expected`.
std::vector<std::string> differences(const Meaning& actual, const Meaning& expected) {
    std::vector<std::string> found;
    for (const auto& [key, value] : expected) {
        if (const auto it = actual.find(key); it == actual.end()) {
            found.push_back(fmt::format("{} lost", key));
        } else if (it->second != value) {
            found.push_back(fmt::format("{} = {} in place of {}", key, it->second, value));
        }
    }
    for (const auto& [key, value] : actual) {
        if (!expected.contains(key)) found.push_back(fmt::format("{} = {} added", key, value));
    }
    return found;
}

/// Less the keys that a sync writes into an empty file, but for those that the user has set as well.
Meaning users_meaning(std::string_view text, const std::set<std::string>& users_own) {
    static const Meaning ours = meaning_of(must(compose_config("", full_inputs())));
    Meaning meaning = meaning_of(text);
    std::erase_if(meaning,
                  [&](const auto& entry) { return ours.contains(entry.first) && !users_own.contains(entry.first); });
    return meaning;
}

/// Makes valid TOML that stands as close to our own keys and tables as it can, in every spelling.
class Author {
public:
    explicit Author(unsigned seed) : random_(seed) {}

    std::string write_file() {
        if (one_in(2)) root_ += pick({"model = 'o3'\n", "model='gpt-5-codex'\n", "\"model_provider\"  = 'mine'\n"});
        if (one_in(3)) root_ += "model_reasoning_effort = 'low'\n";
        root_ += keys("");
        add_group("features", {});
        add_group("desktop", {});
        add_group("profiles", {"fast", "'deep.one'"});
        add_group("projects", {"'C:\\x'", toml_quote(trusted_folder())});
        add_group("mcp_servers", {"mine", "\"tarvel-automation2\""});
        add_group("model_providers", {"mine", "tarvel2"});
        add_group("plugins", {"'docs@local'", "'other@m'"});
        add_group("marketplaces", {"local", "m"});
        if (one_in(2)) tables_.push_back("[[hooks]]\n[hooks.env]\nmodel = 1\n[[hooks]]\n[hooks.env]\nmodel = 2\n");
        std::ranges::shuffle(tables_, random_);
        std::string text = root_ + join(tables_, pick({"", "\n", "\n\n"})) + pick({"", "\n\n"});
        if (one_in(3)) text = std::string(trim_end(text));
        return pick({"", "", "\xEF\xBB\xBF"}) + (one_in(3) ? replace_all(text, "\n", "\r\n") : text);
    }

    /// Adds settings where Codex does, next to their siblings, and where a person does, at the end.
    std::string edit(std::string text) {
        const std::string provider_end(kProviderBlock.markers.end);
        const std::string switch_key = text.contains("\nfeatures.standalone") ? "features." : "";
        if (one_in(2)) text = inserted_before(text, kTopBlock.markers.end, keys(""));
        if (one_in(2) && text.contains(kWebSearchBlock.markers.end)) {
            text = inserted_before(text, kWebSearchBlock.markers.end, keys(switch_key));
        }
        if (one_in(2)) text = inserted_before(text, "\n[marketplaces.tarvel-curated]", new_table());
        if (one_in(2)) text = inserted_before(text, provider_end, keys(""));
        if (one_in(2)) text = inserted_before(text, provider_end, new_table());
        if (one_in(2)) text += "\n" + keys("");
        if (one_in(2)) text += new_table();
        return text;
    }

    /// The comments that stand among the keys of tables that are the user's alone.
    const std::vector<std::string>& notes() const { return notes_; }

    /// The keys that a sync writes too, and that the user has set by hand.
    const std::set<std::string>& own_keys() const { return own_keys_; }

private:
    bool one_in(unsigned count) { return random_() % count == 0; }
    std::string pick(const std::vector<std::string>& choices) { return choices[random_() % choices.size()]; }
    std::string new_name() { return fmt::format("k{}", ++names_); }

    std::string value() {
        return pick({"true", "-1.5e3", "1979-05-27 07:32:00Z", "'C:\\a # b'", R"("a \" # [b] \\")",
                     "{ x = ['}'], y.z = 1 }", "[\n  [1, 2],\n# it's ] \"\n['desktop']\n]",
                     "'''\n[features]\nmodel = 1\n\n''''",
                     fmt::format("\"\"\"\n{}\n[model_providers.tarvel]\nmodel_reasoning_effort = \\\"\"\"\n{}\n\"\"\"",
                                 "  # >>> tarvel managed (top) >>>", "# <<< tarvel managed (voice sidecar) <<<")});
    }

    std::string keys(const std::string& prefix) {
        std::string text;
        do {
            text += pick({"", "  ", "\n"}) + prefix + new_name() + pick({" = ", "="}) + value() +
                    pick({"", " # it's"}) + "\n";
        } while (one_in(2));
        return text;
    }

    std::string note() { return notes_.emplace_back(fmt::format("# note {}.", ++names_)) + "\n"; }

    std::string new_table() {
        const std::string group = pick({"mcp_servers", "projects", "plugins", "marketplaces", "model_providers"});
        return fmt::format("\n[{}.{}]\n", group, new_name()) + note() + "trust_level = 'trusted'\nmodel = 1\n" +
               keys("");
    }

    std::string header(const std::string& path) { return pick({"[" + path + "]", " [ " + path + " ] # [x]"}) + "\n"; }
    std::string inline_table(const std::string& own) {
        return "{ " + new_name() + " = " + value() + (own.empty() ? "" : ", " + own) + " }";
    }

    /// The user's own trust in a folder that we trust too, or nothing.
    std::string own_key(const std::string& group, const std::string& child) {
        if (group != "projects" || child != toml_quote(trusted_folder()) || one_in(2)) return "";
        own_keys_.insert(toml_key({group, trusted_folder(), "trust_level"}));
        return pick({"trust_level = 'trusted'", "trust_level = \"untrusted\""});
    }

    /// A table with some keys and some of `children` as tables inside it.
    void add_group(const std::string& name, std::vector<std::string> children) {
        std::erase_if(children, [&](const auto&) { return one_in(3); });
        switch (random_() % 5) {
            case 0:
                for (const auto& child : children) {
                    const std::string own = own_key(name, child);
                    tables_.push_back(header(name + "." + child) + keys("") + (own.empty() ? "" : own + "\n"));
                }
                if (children.empty()) tables_.push_back(header(pick({name, "'" + name + "'"})) + note() + keys(""));
                break;
            case 1:
                tables_.push_back(header(name) + note());
                for (const auto& child : children) {
                    tables_.back() += child + " = " + inline_table(own_key(name, child)) + "\n";
                }
                break;
            case 2:
                root_ += note() + keys(name + ".");
                for (const auto& child : children) {
                    root_ += keys(name + " . " + child + ".");
                    if (const std::string own = own_key(name, child); !own.empty()) {
                        root_ += name + " . " + child + "." + own + "\n";
                    }
                }
                break;
            case 3:
                root_ += name + " = { " + new_name() + " = " + value();
                for (const auto& child : children) root_ += ", " + child + " = " + inline_table(own_key(name, child));
                root_ += " } " + note();
                break;
        }
    }

    std::mt19937 random_;
    int names_ = 0;
    std::string root_;
    std::vector<std::string> tables_;
    std::vector<std::string> notes_;
    std::set<std::string> own_keys_;
};

std::string synced(const std::string& text, const ConfigInputs& inputs, const std::set<std::string>& users_own) {
    const std::string result = must(compose_config(text, inputs));
    EXPECT_EQ(users_meaning(result, users_own), users_meaning(text, users_own)) << result;
    EXPECT_EQ(toml_string_at(result, {"model_providers", "tarvel", "experimental_bearer_token"}), inputs.token);
    EXPECT_EQ(must(compose_config(result, inputs)), result);
    return result;
}

TEST(Meaning, SurvivesSyncsEditsByCodexAWorkspaceSwitchAndTheHandBack) {
    for (unsigned seed = 0; seed < 150 && !HasFailure(); ++seed) {
        Author author(seed);
        const std::string original = author.write_file();
        SCOPED_TRACE(fmt::format("seed {}:\n{}", seed, original));
        const std::string edited = author.edit(synced(original, full_inputs(), author.own_keys()));

        ConfigInputs other = seed % 2 ? full_inputs() : least_inputs();
        other.token = "other-token";
        if (seed % 3 == 0) other.codex_version = "0.100.0";
        if (seed % 5 == 0) other.channel_comment = "# tarvel channel id=a";
        const std::string switched = synced(edited, other, author.own_keys());

        for (const std::string& managed : {edited, switched}) {
            const std::string released = released_config(managed, full_inputs().machine).value();
            EXPECT_EQ(users_meaning(released, author.own_keys()), users_meaning(edited, author.own_keys())) << released;
            for (const char* ours :
                 {"-token", "tarvel-curated", "tarvel-automation.exe", "standalone", "catalog.json"}) {
                EXPECT_FALSE(released.contains(ours)) << ours << " in\n" << released;
            }
            for (const std::string& note : author.notes()) EXPECT_TRUE(released.contains(note)) << note;
            EXPECT_EQ(released_config(released, full_inputs().machine), std::nullopt);
        }
    }
}

TEST(Meaning, TheGiveBackRestoresTheUsersFileWithWhatWasAddedSince) {
    const TestProfile profile;
    const Path path = profile.codex_home() / "config.toml";
    const MachineFacts& machine = full_inputs().machine;
    const auto sync = [&](const std::string& text, const ConfigInputs& inputs) {
        return must(compose_keeping_original(path, text, inputs));
    };
    for (unsigned seed = 0; seed < 150 && !HasFailure(); ++seed) {
        Author author(seed);
        const std::string original = author.write_file();
        SCOPED_TRACE(fmt::format("seed {}:\n{}", seed, original));
        const std::string twice = sync(sync(original, full_inputs()), full_inputs());
        EXPECT_EQ(given_back_config(path, twice, machine).value().text, without_byte_order_mark(original));

        const std::string edited = author.edit(twice);
        ConfigInputs other = seed % 2 ? full_inputs() : least_inputs();
        if (seed % 3 == 0) other.codex_version = "0.100.0";
        if (seed % 5 == 0) other.channel_comment = "# tarvel channel id=a";
        const std::string resynced = sync(edited, other);
        const std::string given = given_back_config(path, resynced, machine).value().text;

        // The user's settings as they were, and those that were added since.
        Meaning expected = meaning_of(without_byte_order_mark(original));
        const Meaning before = meaning_of(released_config(twice, machine).value());
        for (const auto& [key, value] : meaning_of(released_config(edited, machine).value())) {
            if (!before.contains(key)) expected.try_emplace(key, value);
        }
        EXPECT_EQ(differences(meaning_of(given), expected), std::vector<std::string>()) << given;
        forget_original_config();
    }
}

TEST(Meaning, ADamagedFileIsRefusedOrMadeValidButNeverCrashesTheScanner) {
    std::mt19937 random(1);
    constexpr std::string_view kDamage = "[]{}\"'#=.,\\\n\r ";
    for (unsigned seed = 0; seed < 300; ++seed) {
        std::string text = Author(seed).write_file() + "\n";
        for (int i = 0; i < 3; ++i) text.insert(random() % text.size(), 1, kDamage[random() % kDamage.size()]);
        EXPECT_EQ(join_lines_exactly(scan_toml(text)), without_byte_order_mark(text));
        if (const auto composed = compose_config(text, full_inputs())) {
            EXPECT_EQ(error_of(check_toml(*composed)), "(no error)");
        }
    }
}

}  // namespace
}  // namespace tarvel
