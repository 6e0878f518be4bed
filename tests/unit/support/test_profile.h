#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/path.h"

namespace tarvel {

/// An empty home for as long as it lives: the home, Codex home and data variables point into a new folder, and no proxy
/// is set. Afterwards the folder is gone and every variable is as before.
class TestProfile {
public:
    TestProfile();
    TestProfile(const TestProfile&) = delete;
    ~TestProfile();

    /// Exists. Its name is not ASCII, as many users' are not.
    const Path& home() const { return home_; }
    /// Does not exist yet.
    Path codex_home() const { return home_ / ".codex"; }

    /// Until the profile ends.
    void set_env(std::string_view name, std::optional<std::string_view> value);

private:
    Path home_;
    std::vector<std::pair<std::string, std::optional<std::string>>> replaced_;
};

/// Creates the file, and its folder if need be. Throws when it cannot.
void put_file(const Path& path, std::string_view bytes);

/// The file's bytes, or nullopt when it is missing. Throws when it cannot be read.
std::optional<std::string> file_content(const Path& path);

}  // namespace tarvel
