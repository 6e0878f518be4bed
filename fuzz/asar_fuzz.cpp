// A packed application archive of any bytes, read for its manifest.

#include <cstddef>
#include <cstdint>

#include "codex_config/asar.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tarvel;
    static const fuzz::Scratch scratch;
    static const Path archive = scratch.folder() / "app.asar";
    scratch.put(archive, fuzz::text_of(data, size));
    const auto manifest = read_asar_manifest(archive);
    fuzz::expect(!manifest || manifest->size() <= size, "the manifest comes from inside the archive");
    return 0;
}
