// Lines of JSON-RPC from an MCP client, each answered in turn against an empty Codex home. Every answer is one JSON
// object of JSON-RPC 2.0, and nothing is written outside that home's automations.

#include <cstddef>
#include <cstdint>

#include "base/json_read.h"
#include "base/text.h"
#include "fuzz/fuzz_support.h"
#include "mcp.h"

namespace tarvel {
namespace {

void expect_rpc_answer(std::string_view answer) {
    const auto json = parse_json(answer);
    fuzz::expect(json && json->is_object(), "an answer is a JSON object");
    fuzz::expect(text_member(*json, "jsonrpc") == "2.0", "an answer is of JSON-RPC 2.0");
    fuzz::expect(json->contains("result") != json->contains("error"), "an answer has a result or an error");
}

void expect_only_codex_home(const fuzz::Scratch& scratch) {
    for (const FolderEntry& entry : list_folder(scratch.folder()).value_or(std::vector<FolderEntry>())) {
        fuzz::expect(entry.path.filename() == ".codex", "nothing is written beside the Codex home");
    }
}

}  // namespace
}  // namespace tarvel

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tarvel;
    static const fuzz::Scratch scratch;
    std::ignore = remove_tree(scratch.folder() / ".codex");
    for (const std::string_view line : split_lines(fuzz::text_of(data, size))) {
        if (const auto answer = automation::answer_mcp_line(line)) expect_rpc_answer(*answer);
    }
    expect_only_codex_home(scratch);
    return 0;
}
