#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/environment.h"
#include "platform/files.h"
#include "platform/random.h"

// What the fuzz targets share: their input as text, the check of a promise, and a folder of their own on the disk.

namespace tarvel::fuzz {

inline std::string_view text_of(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

/// Ends the run as a finding when a promise of the code is broken.
inline void expect(bool holds, std::string_view promise) {
    if (holds) return;
    std::fprintf(stderr, "broken promise: %.*s\n", static_cast<int>(promise.size()), promise.data());
    std::abort();
}

/// A new folder for as long as the process lives. The home and Codex home variables point into it.
class Scratch {
public:
    Scratch() {
        const auto temp = private_temp_dir();
        expect(temp.has_value(), "a temporary folder exists");
        folder_ = *temp / ("fuzz-" + random_hex(6));
        expect(create_folders(folder_).has_value(), "the scratch folder can be made");
        set_env_var("HOME", path_text(folder_));
        set_env_var("CODEX_HOME", path_text(folder_ / ".codex"));
    }
    Scratch(const Scratch&) = delete;
    ~Scratch() { std::ignore = remove_tree(folder_); }

    const Path& folder() const { return folder_; }

    /// Replaces the file's bytes without the flush of a real save, which would be most of a run's time.
    void put(const Path& path, std::string_view bytes) const {
        expect(create_folders(path.parent_path()).has_value(), "the file's folder can be made");
        expect(remove_path(path).has_value(), "the old file can be removed");
        expect(append_to_file(path, bytes).has_value(), "the file can be written");
    }

private:
    Path folder_;
};

}  // namespace tarvel::fuzz
