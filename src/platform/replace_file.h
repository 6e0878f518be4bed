#pragma once

#include <chrono>
#include <functional>
#include <string_view>

#include "platform/files.h"

// The only way in which a file's content is replaced: a temporary file in the same folder, a flush, a rename.
// Whatever happens, the file is the old one or the new one. The folder must exist.

namespace tarvel {

/// The end of the name of a temporary file, beside the file that it is to replace.
inline constexpr std::string_view kTemporarySuffix = ".tarvel-tmp";

/// Keeps the old file's permissions, and writes through a symbolic link.
/// Pass `Readers::owner_only` for content that holds a token: then no one but the owner keeps access.
Result<void> replace_file(const Path& target, std::string_view bytes, Readers readers = Readers::as_usual);

Result<void> replace_with_copy(const Path& target, const Path& source);

/// Removes the temporary files that a process killed while it replaced `target` left beside it, which may hold a
/// token. Only those at least `age` old go, so that another process's replacement under way keeps its own.
void remove_abandoned_temporaries(const Path& target, std::chrono::seconds age);

/// `replace_file` in two steps, for a caller with something to check just before the rename.
/// Dropping it uncommitted removes the temporary file.
class StagedFile {
public:
    static Result<StagedFile> write(const Path& target, std::string_view bytes, Readers readers = Readers::as_usual);
    static Result<StagedFile> copy(const Path& target, const Path& source);
    /// For content that comes in pieces, which `fill` writes. Once this returns, they are on the disk, and the
    /// temporary file is closed, so that it can be read before the commit.
    static Result<StagedFile> receive(const Path& target, Readers readers,
                                      const std::function<Result<void>(NewFile&)>& fill);

    StagedFile(StagedFile&& other) noexcept;
    ~StagedFile();

    const Path& temporary_path() const { return temporary_; }
    Result<void> commit();

private:
    explicit StagedFile(Path target);

    Path target_;
    Path temporary_;
};

}  // namespace tarvel
