// Feeds every file of the folders or files on the command line to a fuzz target once, as libFuzzer would, for a build
// without libFuzzer. The test fails on the first input that the target fails on.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

std::vector<tarvel::Path> inputs_of(const tarvel::Path& place) {
    if (!tarvel::is_folder(place)) return {place};
    std::vector<tarvel::Path> inputs;
    for (const tarvel::FolderEntry& entry : tarvel::list_folder(place).value_or(std::vector<tarvel::FolderEntry>())) {
        if (entry.kind == tarvel::FileKind::file) inputs.push_back(entry.path);
    }
    std::ranges::sort(inputs);
    return inputs;
}

}  // namespace

int main(int argc, char** argv) {
    std::size_t replayed = 0;
    for (int argument = 1; argument < argc; ++argument) {
        for (const tarvel::Path& input : inputs_of(argv[argument])) {
            const auto bytes = tarvel::read_file(input);
            if (!bytes || !*bytes) {
                std::fprintf(stderr, "cannot read %s\n", tarvel::path_text(input).c_str());
                return 1;
            }
            std::fprintf(stderr, "%s\n", tarvel::path_text(input).c_str());
            LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>((*bytes)->data()), (*bytes)->size());
            ++replayed;
        }
    }
    std::fprintf(stderr, "replayed %zu inputs\n", replayed);
    return replayed == 0 ? 1 : 0;
}
